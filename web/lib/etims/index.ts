// eTIMS tax invoices: the queue of sales to submit, the backend's status, and what a sale shows.
export {
  queueEtims,
  queueEtimsNow,
  unqueueEtims,
  sendQueuedEtims,
  getEtimsStatus,
  readEtimsQueue,
  ETIMS_QUEUE_KEY,
  ETIMS_STATUS_KEY,
  ETIMS_GAVE_UP_KEY,
  ETIMS_MAX_TRIES,
  ETIMS_MAX_AGE_MS,
  etimsRetryWait,
  type EtimsQueueEntry,
  type EtimsStatus,
} from "./queue";
export { TAX_TYPES, taxLabelKey, validKraPin, saleEtimsState, etimsStateText, type TaxType, type SaleEtimsState, type EtimsInvoice } from "./status";
