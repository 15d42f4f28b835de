// The buying side: suppliers, purchases with the stock they bring in, and what is owed.
export * from "./types";
export { PurchaseError } from "./errors";
export { saveSupplier, deleteSupplier, filterSuppliers, supplierHistory, type HistoryEntry } from "./suppliers";
export { savePurchase, voidPurchase } from "./purchases";
export * from "./lines";
export * from "./bill-match";
