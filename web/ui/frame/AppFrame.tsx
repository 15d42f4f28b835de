// The frame around every application page: the phone frame below 1024 px, the desk frame from
// there on. Both share the new-sale key and the scanner's way to the till.
import { Suspense, useEffect, useRef, type ReactNode } from "react";
import { useLocation, useNavigate } from "react-router";
import { listenForWedgeScans, warmScanner } from "../../lib/scanning";
import { useWideScreen } from "../kit";
import { DESK_QUERY } from "../kit/media";
import { preloadRoute } from "../page-modules";
import { LazyDeskFrame, loadedDeskFrame, type DeskFrameComponent } from "./desk-code";
import { PhoneFrame } from "./PhoneFrame";
import { useShortcut } from "./shortcuts";
import "./frame.css";

export const PRELOAD_AFTER_MS = 1_500;
export const MAIN_ROUTES = ["/sales/new", "/sales", "/customers", "/stock", "/more"];
const TILL = "/sales/new";
// The till is drawn in one go rather than as an interruptible transition: on a big shop the page
// being left still receives its data, and each arrival would start the till's drawing again.
const toTill = { flushSync: true } as const;

// At the desk the till is one key (F2) or one scan away and is wanted within the first second
// of a start, so its code is fetched as soon as the frame's own code runs, not once the frame
// is drawn (that left F2 waiting for it) and not with the other pages.
function onDesk(): boolean {
  try {
    return window.matchMedia(DESK_QUERY).matches;
  } catch {
    return false;
  }
}
if (onDesk()) preloadRoute(TILL);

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
  // Chosen once for the frame's life, so that the page inside is never drawn afresh when the
  // code comes in: the desk itself when its code is in (as the gate waits for), else the
  // boundary that fetches it (a phone's window widened, say).
  const deskFrame = useRef<DeskFrameComponent | null | undefined>(undefined);
  if (desk && deskFrame.current === undefined) deskFrame.current = loadedDeskFrame();

  // A window widened to the desk fetches it then.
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

  if (desk) {
    const DeskFrame = deskFrame.current;
    if (DeskFrame) return <DeskFrame>{children}</DeskFrame>;
    return (
      <Suspense fallback={<div className="frame-loading" />}>
        <LazyDeskFrame>{children}</LazyDeskFrame>
      </Suspense>
    );
  }
  return <PhoneFrame>{children}</PhoneFrame>;
}
