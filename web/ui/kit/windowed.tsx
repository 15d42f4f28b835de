// Long lists drawn 40 rows at a time; more come with the button or as it nears the screen.
import { useEffect, useRef, useState } from "react";
import { useT } from "../../lib/i18n/useT";

export const WINDOW_ROWS = 40;
export const NEAR_PX = 800;

export interface Windowed<T> {
  visible: T[];
  hasMore: boolean;
  showMore: () => void;
}

export function useWindowedRows<T>(rows: T[] | undefined, key: unknown): Windowed<T> {
  const [state, setState] = useState({ key, count: WINDOW_ROWS });
  const count = Object.is(state.key, key) ? state.count : WINDOW_ROWS;
  if (!Object.is(state.key, key)) setState({ key, count: WINDOW_ROWS });
  const all = rows ?? [];
  return {
    visible: all.slice(0, count),
    hasMore: all.length > count,
    showMore: () => setState((s) => ({ key, count: (Object.is(s.key, key) ? s.count : WINDOW_ROWS) + WINDOW_ROWS })),
  };
}

/** The "Show more" button; it presses itself when it comes within 800 px of the screen. */
export function ShowMore({ windowed }: { windowed: Windowed<unknown> }) {
  const t = useT();
  const ref = useRef<HTMLButtonElement>(null);
  const { hasMore, showMore } = windowed;
  const latest = useRef(showMore);
  latest.current = showMore;
  useEffect(() => {
    const el = ref.current;
    if (!hasMore || !el || typeof IntersectionObserver === "undefined") return;
    const seen = new IntersectionObserver((entries) => entries.some((e) => e.isIntersecting) && latest.current(), { rootMargin: `${NEAR_PX}px` });
    seen.observe(el);
    return () => seen.disconnect();
  }, [hasMore, windowed.visible.length]);
  if (!hasMore) return null;
  return (
    <button ref={ref} type="button" className="btn btn-secondary show-more" onClick={showMore}>
      {t("showMore")}
    </button>
  );
}
