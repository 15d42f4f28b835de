// Steps of a sale that belong to parts of the program not built yet: the tax-invoice queue and
// spoken sales. The till calls them here in their place; until those parts exist each does
// nothing (and the voice button is not offered), so a sale never waits on them. Digital receipts
// are built, and pass through here so that the till keeps one place for its after-sale steps.
import { queueReceipt as queueSaleReceipt, type ReceiptChannel } from "../../printing/digital-receipts";
import type { Sale } from "../selling/types";

export { getReceiptChannels, sendQueuedReceipts, type ReceiptChannels } from "../../printing/digital-receipts";

/** Queues the sale's tax invoice for sending. Nothing yet. */
export async function queueEtims(_sale: Sale): Promise<void> {}

/** Queues the sale's digital receipt for its customer. */
export function queueReceipt(sale: Sale, channel: ReceiptChannel, to: string): Promise<void> {
  return queueSaleReceipt(sale.id, channel, to);
}

/** Spoken sales are not available yet. */
export const voiceEntryAvailable = false;
