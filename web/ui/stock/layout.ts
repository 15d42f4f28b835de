import type { CSSProperties } from "react";

// Rows of a plain list on the product page: text on the left, figure or badge on the right.
export const plainList: CSSProperties = { listStyle: "none", padding: 0, margin: "0.75rem 0", display: "grid", gap: "0.5rem" };
export const spreadRow: CSSProperties = { display: "flex", justifyContent: "space-between", alignItems: "center", gap: "0.75rem" };
export const stackedText: CSSProperties = { display: "flex", flexDirection: "column", gap: "0.125rem" };
export const actionColumn: CSSProperties = { display: "grid", gap: "0.5rem", margin: "1rem 0" };
