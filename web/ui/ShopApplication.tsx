// The shop application behind its gate, with the data it waits for. One chunk with the gate:
// fetched at once on application paths, only when needed on site pages.
import { useEffect } from "react";
import { Outlet, useLocation } from "react-router";
import { useBusiness } from "../data/live";
import { readKeptFiguresEarly } from "../lib/figures";
import { setActiveIndustry, useLanguageChoice } from "../lib/i18n/store";
import { setCountry } from "../lib/region/current";
import AppGate from "./AppGate";
import { useDeskFrameReady } from "./frame/desk-code";
import { useLocked } from "./gate-slots";
import { Splash, useSplashDone } from "./splash";
import { viewTransitionsOn } from "./transitions";
import "./pages.css";

export default function ShopApplication() {
  const choice = useLanguageChoice();
  const business = useBusiness();
  const locked = useLocked();
  const splashDone = useSplashDone();
  const { pathname } = useLocation();
  // The application in its frame comes next: on the desk the splash stays until the frame's code is in.
  const frameReady = useDeskFrameReady(Boolean(choice && business && locked === false));
  useEffect(() => {
    if (!business) return;
    setActiveIndustry(business.preset ?? null);
    setCountry(business.settings?.country);
  }, [business]);
  // The figures kept on the device are read while the gate waits for the rest (a device without
  // a shop has none: one record read).
  useEffect(() => readKeptFiguresEarly(), []);
  if (choice === undefined) return <Splash />;
  // Without a language the picker needs nothing else, so it comes at once.
  if (choice !== null && (business === undefined || locked === undefined || !splashDone || !frameReady)) return <Splash />;
  return (
    <AppGate language={choice} business={business ?? null} locked={locked ?? false}>
      <div className={viewTransitionsOn() ? "page-frame" : "page-frame page-enter"} key={pathname.replace(/\/+$/, "") || "/"}>
        <Outlet />
      </div>
    </AppGate>
  );
}
