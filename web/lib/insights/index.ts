// Figures the owner acts on, worked out from the shop's records by pure functions.
export * from "./cash-up";
