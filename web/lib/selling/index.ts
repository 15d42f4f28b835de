// The operations that change selling records. Each is one write transaction: the records,
// their outbox rows, activity entries and document counters commit together or not at all.
export * from "./types";
export * from "./errors";
export { addStockMovement, trackedProductIds, type MovementInput } from "./stock";
export { saleLine, saleDiscountFields, extendNote } from "./lines";
export { makeSale, addMonths, deliverySummary, type SaleRequest } from "./sale";
export { voidSale } from "./void";
export { recordReturn, undoReturn, type ReturnRequest } from "./returns";
export {
  writePayment,
  recordCustomerPayment,
  recordSalePayment,
  recordSupplierPayment,
  cancelPayment,
  editPayment,
  refundPaymentsOf,
} from "./payments";
export {
  redeemGiftCard,
  sellGiftCard,
  issueGiftCard,
  voidGiftCard,
  normaliseGiftCode,
  newGiftCardCode,
  giftCardExpiry,
  giftCardState,
  giftCardStates,
  giftCardsOwed,
  overspentCards,
  checkGiftCard,
  giftCardHistory,
  cardRooms,
  renewedExpiry,
  GIFT_CODE_ALPHABET,
  DEFAULT_GIFT_CARD_MONTHS,
  type GiftCard,
  type GiftCardState,
  type GiftCardStatus,
  type GiftCardCheck,
  type GiftProblem,
  type GiftHistoryEntry,
  type CardRoom,
} from "./gift-card";
export { editQuote, type QuoteChange } from "./quote";
export { importOpeningBalances, type OpeningRow } from "./opening";
export {
  createLayaway,
  payLayaway,
  finishLayaway,
  cancelLayaway,
  layawayState,
  groupLayaways,
  layawaysHeld,
  layawayCancelFee,
  layawayDaysLeft,
  type Layaway,
  type LayawayState,
  type LayawayRequest,
  type CancelFeeSetting,
} from "./layaway";
export { settlePulledLayaways, standingCompletion } from "./layaway-settle";
