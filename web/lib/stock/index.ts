// Stock is never a number on the product: every change is a movement row, and stock on hand is
// the sum of a product's live movements.
export { stockLevels, isLowStock, quantityText } from "../money";
export { addMovement, type MovementFields, type StockMovement } from "./movements";
export { adjustStock, countStock, stockOnHand, type AdjustReason } from "./adjust";
export { movementReasonLabels, reasonLabelKey } from "./reasons";
export * from "./views";
