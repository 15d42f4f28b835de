// Every rule that turns stored records into money figures. Pure functions over plain records:
// the same records give the same figures on every screen, report, receipt and export.
export * from "./types";
export * from "./amounts";
export * from "./totals";
export * from "./units";
export * from "./stock";
export * from "./kinds";
export * from "./returns";
export * from "./balances";
export * from "./time-order";
