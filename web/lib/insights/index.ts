// Figures the owner acts on, worked out from the shop's records by pure functions.
export * from "./cash-up";
export * from "./reminders";
export * from "./reorder";
export * from "./expiry";
export * from "./figures";
export * from "./series";
export * from "./log-reminder";
export * from "./summary-text";
