import { useEffect, useRef, useState } from "react";
import { RefreshCw } from "lucide-react";
import { requestSync, isOnline } from "../../data/scheduler/run";
import { createPullGesture, indicatorLook, PULL_ANIMATION_MS, type PullView } from "../../data/scheduler/pull-gesture";
import { useT } from "../../lib/i18n/useT";
import { isSheetOpen } from "../kit";
import "./sync.css";

function overlayOpen(): boolean {
  if (isSheetOpen()) return true;
  return !!document.querySelector('[role="dialog"], [role="alertdialog"], dialog[open]');
}

/** Pulling the page down on a touch screen backs it up; the turning badge at the top shows it. */
export function PullToSync() {
  const t = useT();
  const [view, setView] = useState<PullView>({ distance: 0, animated: true, spinning: false });

  useEffect(() => {
    const gesture = createPullGesture(
      { scrolled: () => window.scrollY > 0, online: isOnline, overlayOpen, requestSync },
      setView,
    );
    const point = (e: TouchEvent) => e.touches[0] ?? e.changedTouches[0];
    const onStart = (e: TouchEvent) => {
      const p = point(e);
      if (p) gesture.start(p.clientX, p.clientY);
    };
    const onMove = (e: TouchEvent) => {
      const p = point(e);
      if (p) gesture.move(p.clientX, p.clientY);
    };
    const onEnd = () => void gesture.end();
    const opts: AddEventListenerOptions = { passive: true };
    window.addEventListener("touchstart", onStart, opts);
    window.addEventListener("touchmove", onMove, opts);
    window.addEventListener("touchend", onEnd, opts);
    window.addEventListener("touchcancel", onEnd, opts);
    return () => {
      window.removeEventListener("touchstart", onStart);
      window.removeEventListener("touchmove", onMove);
      window.removeEventListener("touchend", onEnd);
      window.removeEventListener("touchcancel", onEnd);
    };
  }, []);

  // The stylesheet has no turning rule of its own; the icon turns through the animation API.
  const icon = useRef<SVGSVGElement | null>(null);
  useEffect(() => {
    const el = icon.current;
    if (!view.spinning || !el || typeof el.animate !== "function") return;
    const turn = el.animate([{ transform: "rotate(0deg)" }, { transform: "rotate(360deg)" }], { duration: 800, iterations: Infinity });
    return () => turn.cancel();
  }, [view.spinning]);

  const look = indicatorLook(view.distance);
  return (
    <div
      className="pull-to-sync"
      aria-hidden={view.spinning ? undefined : true}
      style={{
        position: "fixed",
        top: "-2.5rem",
        left: "50%",
        zIndex: 50,
        width: "2.5rem",
        height: "2.5rem",
        marginLeft: "-1.25rem",
        borderRadius: "999px",
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
        background: "var(--card, #fff)",
        boxShadow: "0 2px 8px rgba(0, 0, 0, 0.18)",
        pointerEvents: "none",
        opacity: look.opacity,
        transform: `translateY(${look.translateY}px) rotate(${look.rotate}deg)`,
        transition: view.animated ? `transform ${PULL_ANIMATION_MS}ms ease-out, opacity ${PULL_ANIMATION_MS}ms ease-out` : "none",
      }}
    >
      <RefreshCw
        role={view.spinning ? "status" : undefined}
        aria-label={view.spinning ? t("backingUp") : undefined}
        ref={icon}
      />
    </div>
  );
}
