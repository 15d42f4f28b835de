import { ownValue } from "../own";

/** The label key of each movement reason, as the history shows it. */
export const movementReasonLabels: Record<string, string> = {
  opening: "reasonOpening",
  adjust: "reasonAdjust",
  loss: "reasonLoss",
  sale: "reasonSale",
  void: "reasonVoid",
  purchase: "reasonPurchase",
  return: "reasonReturn",
  layaway: "lgReasonLayaway",
  production: "reasonProduction",
  transfer: "reasonTransfer",
  stocktake: "lgReasonStocktake",
};

/** A reason written by a newer version falls back to the plain count label. */
export function reasonLabelKey(reason: string): string {
  return ownValue(movementReasonLabels, reason) ?? "reasonAdjust";
}
