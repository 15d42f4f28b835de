// Customers and what they owe: writing them, their account over time and its statement.
export * from "./types";
export { saveCustomer, deleteCustomer } from "./records";
export { customerTimeline } from "./timeline";
export { statementText, statementHeading, closingLine, entryLabel, signedAmount, STATEMENT_LIMIT, type Translate } from "./statement";
export { searchCustomers, pickCustomers } from "./search";
export { earliestDue, reminderText, customerHistory, type HistoryItem } from "./account";
