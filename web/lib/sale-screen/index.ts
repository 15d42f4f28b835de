// The till's own logic, apart from its screen: the cart, the checks before a save, parked carts
// and what the screen starts from.
export * from "./discounts";
export * from "./cart";
export * from "./checks";
export * from "./parked";
export * from "./starters";
export * from "./activity";
export * from "./pending";
export * from "./offers";
export * from "./saved-discounts";
export * from "./voice";
