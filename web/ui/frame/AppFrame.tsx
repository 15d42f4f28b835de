// The frame around every application page: the phone frame below 1024 px, the desk frame from
// there on. Both share the new-sale key and the scanner's way to the till.
import { lazy, Suspense, useEffect, type ReactNode } from "react";
import { useLocation, useNavigate } from "react-router";
import { listenForWedgeScans, warmScanner } from "../../lib/scanning";
import { useWideScreen } from "../kit";
import { preloadRoute } from "../page-modules";
import { PhoneFrame } from "./PhoneFrame";
import { useShortcut } from "./shortcuts";
import "./frame.css";

const DeskFrame = lazy(() => import("../desk/DeskFrame"));

export const PRELOAD_AFTER_MS = 1_500;
export const MAIN_ROUTES = ["/sales/new", "/sales", "/customers", "/stock", "/more"];
const TILL = "/sales/new";
// The till is drawn in one go rather than as an interruptible transition: on a big shop the page
// being left still receives its data, and each arrival would start the till's drawing again.
const toTill = { flushSync: true } as const;

/** Keeps the root's `desk` class in step with the frame. */
function useDeskClass(desk: boolean): void {
  useEffect(() => {
    const root = document.documentElement;
    root.classList.toggle("desk", desk);
    return () => root.classList.remove("desk");
  }, [desk]);
}

export function AppFrame({ children }: { children: ReactNode }) {
  const desk = useWideScreen();
  const navigate = useNavigate();
  const location = useLocation();
  useDeskClass(desk);

  // At the desk the till is one key (F2) or one scan away and is wanted within the first second
  // of a start, so its code is fetched as soon as the frame is up, not with the other pages.
  useEffect(() => {
    if (desk) preloadRoute(TILL);
  }, [desk]);

  // The main pages' code and the camera reader are fetched once the first page is drawn.
  useEffect(() => {
    const timer = setTimeout(() => {
      for (const path of MAIN_ROUTES) {
        try {
          preloadRoute(path);
        } catch {
          // a page that cannot be fetched now is fetched when it opens
        }
      }
      void Promise.resolve()
        .then(warmScanner)
        .catch(() => undefined);
    }, PRELOAD_AFTER_MS);
    return () => clearTimeout(timer);
  }, [location.key]);

  useShortcut("F2", () => navigate(TILL, toTill));

  // A scan that no page took, made outside any field, starts a sale with that product.
  useEffect(
    () =>
      listenForWedgeScans(
        (scan) => {
          if (scan.typedInto) return false;
          navigate(`${TILL}?scan=${encodeURIComponent(scan.code)}`, toTill);
          return true;
        },
        { fallback: true },
      ),
    [navigate],
  );

  if (desk)
    return (
      <Suspense fallback={<div className="frame-loading" />}>
        <DeskFrame>{children}</DeskFrame>
      </Suspense>
    );
  return <PhoneFrame>{children}</PhoneFrame>;
}
