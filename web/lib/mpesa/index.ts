// M-Pesa payments: reading confirmation messages, finding the customer a payment is from, and
// the incoming payments still to record.
export { parseMpesaSms, type MpesaMessage, type MpesaChannel } from "./parse";
export { phoneTail, phonesMatch, nameWords, nameOverlap, matchPaymentCustomers, autoMatchCustomer, type PaymentCandidate, type PaymentMatch } from "./match";
export { usedReferences, incomingPayments, ignoreMpesaCode, ignoredCodes, recordMpesaPayment, inboxCandidate, messageCandidate, IGNORED_KEY } from "./inbox";
export { useIncomingPayments } from "./use-incoming";
