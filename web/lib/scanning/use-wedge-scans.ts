import { useEffect, useRef } from "react";
import { listenForWedgeScans, type WedgeHandler } from "./wedge";

/** Registers the screen's wedge handler while it is set; the newest handler is always called. */
export function useWedgeScans(handler: WedgeHandler | null | undefined, opts: { fallback?: boolean } = {}): void {
  const ref = useRef(handler);
  ref.current = handler;
  const active = Boolean(handler);
  const fallback = Boolean(opts.fallback);
  useEffect(() => {
    if (!active) return;
    return listenForWedgeScans((scan) => (ref.current ? ref.current(scan) : false), { fallback });
  }, [active, fallback]);
}
