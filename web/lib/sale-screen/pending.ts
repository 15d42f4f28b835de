// Steps of a sale that belong to parts of the program not built yet: the tax-invoice queue,
// digital receipts and spoken sales. The till calls them here in their place; until those parts
// exist each does nothing (and the voice button is not offered), so a sale never waits on them.
import type { Sale } from "../selling/types";

/** Queues the sale's tax invoice for sending. Nothing yet. */
export async function queueEtims(_sale: Sale): Promise<void> {}

export interface ReceiptChannels {
  email: boolean;
  whatsapp: boolean;
}

/** Which channels the receipt service offers. None yet. */
export async function getReceiptChannels(): Promise<ReceiptChannels> {
  return { email: false, whatsapp: false };
}

/** Queues a digital receipt. Nothing yet. */
export async function queueReceipt(_sale: Sale, _channel: "email" | "whatsapp", _to: string): Promise<void> {}

/** Sends queued receipts. Nothing yet. */
export async function sendQueuedReceipts(): Promise<void> {}

/** Spoken sales are not available yet. */
export const voiceEntryAvailable = false;
