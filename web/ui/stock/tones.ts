import type { CSSProperties } from "react";

// Stock at or below 0 in the destructive colour, low stock in the warning colour.
export const alertText: CSSProperties = { color: "var(--bad)" };
export const warnText: CSSProperties = { color: "var(--warn)" };
