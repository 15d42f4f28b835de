// The projection page's choices, kept on this browser: horizon, scenario and the typed numbers.
import { INPUT_KEYS, type InputKey, type Mode } from "./model";

export const VIEW_KEY = "tellimoro.admin.projections";
export type Horizon = "3" | "6" | "12";
export type OwnNumbers = Record<InputKey, string | null>;
export interface ProjectionView {
  horizon: Horizon;
  mode: Mode;
  own: OwnNumbers | null;
}

export const DEFAULT_VIEW: ProjectionView = { horizon: "6", mode: "expected", own: null };
const HORIZONS: Horizon[] = ["3", "6", "12"];
const MODES: Mode[] = ["cautious", "expected", "ambitious", "own"];

/** A stored view, each part that cannot be used falling back to its default. */
export function parseView(text: string | null): ProjectionView {
  let raw: unknown;
  try {
    raw = text ? JSON.parse(text) : null;
  } catch {
    raw = null;
  }
  if (!raw || typeof raw !== "object") return { ...DEFAULT_VIEW };
  const r = raw as Record<string, unknown>;
  const horizon = HORIZONS.includes(r.horizon as Horizon) ? (r.horizon as Horizon) : DEFAULT_VIEW.horizon;
  const o = r.own && typeof r.own === "object" ? (r.own as Record<string, unknown>) : null;
  const own = o && INPUT_KEYS.every((k) => k in o && (o[k] === null || typeof o[k] === "string")) ? (Object.fromEntries(INPUT_KEYS.map((k) => [k, o[k]])) as OwnNumbers) : null;
  let mode = MODES.includes(r.mode as Mode) ? (r.mode as Mode) : DEFAULT_VIEW.mode;
  if (mode === "own" && !own) mode = DEFAULT_VIEW.mode;
  return { horizon, mode, own };
}

export function loadView(storage: Pick<Storage, "getItem"> | null = globalThis.localStorage ?? null): ProjectionView {
  try {
    return parseView(storage?.getItem(VIEW_KEY) ?? null);
  } catch {
    return { ...DEFAULT_VIEW };
  }
}

export function saveView(view: ProjectionView, storage: Pick<Storage, "setItem"> | null = globalThis.localStorage ?? null): void {
  try {
    storage?.setItem(VIEW_KEY, JSON.stringify(view));
  } catch {
    // A browser that keeps nothing still shows the page; the choice lasts until it is left.
  }
}
