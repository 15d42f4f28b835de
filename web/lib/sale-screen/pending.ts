// The till's after-sale steps that belong to other parts of the program: the tax-invoice queue
// and digital receipts, kept in one place so that a sale never waits on them. Spoken sales are
// in ./voice.
import { queueReceipt as queueSaleReceipt, type ReceiptChannel } from "../../printing/digital-receipts";
import { queueEtims as queueSaleEtims } from "../etims/queue";
import type { Sale } from "../selling/types";

export { getReceiptChannels, sendQueuedReceipts, type ReceiptChannels } from "../../printing/digital-receipts";

/** Queues the sale's tax invoice for sending. */
export function queueEtims(sale: Sale): Promise<void> {
  return queueSaleEtims(sale.id);
}

/** Queues the sale's digital receipt for its customer. */
export function queueReceipt(sale: Sale, channel: ReceiptChannel, to: string): Promise<void> {
  return queueSaleReceipt(sale.id, channel, to);
}
