export { listSales, countKind, groupByDay, isOwing, type ListKind, type PayFilter, type ListQuery, type DayGroup } from "./list";
export { returnChoices, returnedLine, returnTotal, settleReturn, type ReturnChoice, type Settle, type Settlement } from "./return-sheet";
export { sellingErrorKey } from "./errors";
