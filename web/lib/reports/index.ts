// The owner's reports: the profit periods, the business record for lenders and the tax month,
// worked out from the shop's records by the insight figures.
export { reportPeriod, type ReportPeriod } from "./period";
export { businessRecord, paymentMix, type BusinessRecord, type PaymentMix } from "./record";
export { etimsSentCount, nothingRecorded, taxMonthChoices } from "./tax";
export { todayShortages } from "./shortages";
export { periodProfit, type ProfitInputs } from "./profit";
