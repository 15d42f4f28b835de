export { listSales, countKind, salesPage, isOwing, type ListKind, type PayFilter, type ListQuery, type DayGroup, type SalesPage } from "./list";
export { returnChoices, returnedLine, returnTotal, settleReturn, picksBySerial, onCards, type ReturnChoice, type Settle, type Settlement } from "./return-sheet";
export { sellingErrorKey } from "./errors";
