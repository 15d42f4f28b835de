// Digital receipts: the receipt link of a sale, the channels the backend sends on, and the queue
// of sends waiting on this device. Sending never fails towards its caller; what did not go out
// waits for the next pass. The public receipt behind a link is loaded by public-receipt.ts, which
// the public page uses without the rest of the shop.
import { currentAccount } from "../data/account";
import { currentDb, getMeta, setMeta } from "../data/db";
import { callServerFunction } from "../data/remote/functions";
import { siteOrigin } from "../native/host";

export type ReceiptChannel = "email" | "whatsapp";

export interface ReceiptChannels {
  email: boolean;
  whatsapp: boolean;
}

export interface QueuedReceipt {
  sale_id: string;
  channel: ReceiptChannel;
  to: string;
  queued_at: number;
  tries: number;
}

export const QUEUE_KEY = "receipt_queue";
export const CHANNELS_KEY = "receipt_channels";
export const MAX_TRIES = 5;
export const MAX_AGE_MS = 259_200_000;
export const CHANNELS_FRESH_MS = 21_600_000;

function isOnline(): boolean {
  return typeof navigator === "undefined" || typeof navigator.onLine !== "boolean" || navigator.onLine;
}

const NONE: ReceiptChannels = { email: false, whatsapp: false };

export function receiptLink(token: string): string {
  let origin = "";
  try {
    origin = siteOrigin();
  } catch {
    origin = "";
  }
  return origin && token ? `${origin}/r/${token}` : "";
}

export async function getReceiptChannels(): Promise<ReceiptChannels> {
  const stored = await getMeta<ReceiptChannels & { checked_at: number }>(CHANNELS_KEY);
  if (stored && Date.now() - stored.checked_at < CHANNELS_FRESH_MS) return { email: stored.email, whatsapp: stored.whatsapp };
  const fallback = stored ? { email: stored.email, whatsapp: stored.whatsapp } : NONE;
  if (!currentAccount() || !isOnline()) return fallback;
  try {
    const answer = await callServerFunction<Partial<ReceiptChannels>>("receipts", { action: "status" });
    const channels = { email: answer?.email === true, whatsapp: answer?.whatsapp === true };
    await setMeta(CHANNELS_KEY, { ...channels, checked_at: Date.now() });
    return channels;
  } catch {
    return fallback;
  }
}

async function readQueue(): Promise<QueuedReceipt[]> {
  const q = await getMeta<QueuedReceipt[]>(QUEUE_KEY);
  return Array.isArray(q) ? q : [];
}

const same = (a: QueuedReceipt, b: { sale_id: string; channel: string }) => a.sale_id === b.sale_id && a.channel === b.channel;

export async function queueReceipt(saleId: string, channel: ReceiptChannel, to: string): Promise<void> {
  const db = currentDb();
  await db.transaction("rw", db.meta, async () => {
    const queue = await readQueue();
    if (queue.some((e) => same(e, { sale_id: saleId, channel }))) return;
    queue.push({ sale_id: saleId, channel, to: to.trim(), queued_at: Date.now(), tries: 0 });
    await setMeta(QUEUE_KEY, queue);
  });
}

/** Writes one entry's outcome at once, so that a pass cut short never sends it again. */
async function settle(entry: QueuedReceipt, next: QueuedReceipt | null): Promise<void> {
  const db = currentDb();
  await db.transaction("rw", db.meta, async () => {
    const queue = await readQueue();
    const at = queue.findIndex((e) => same(e, entry));
    if (at < 0) return;
    if (next) queue[at] = next;
    else queue.splice(at, 1);
    await setMeta(QUEUE_KEY, queue);
  });
}

let running = false;

export async function sendQueuedReceipts(): Promise<void> {
  if (running || !currentAccount() || !isOnline()) return;
  running = true;
  try {
    const queue = await readQueue();
    if (!queue.length) return;
    const businessId = await getMeta<string>("business_id");
    for (const entry of queue) {
      if (Date.now() - entry.queued_at > MAX_AGE_MS || entry.tries >= MAX_TRIES) {
        await settle(entry, null);
        continue;
      }
      const sale = await currentDb().table("sales").get(entry.sale_id);
      if (!sale || !sale.receipt_token || !businessId) {
        await settle(entry, null);
        continue;
      }
      const link = receiptLink(sale.receipt_token as string);
      if (!link) continue;
      let done = false;
      try {
        const answer = await callServerFunction<{ status?: unknown }>("receipts", {
          action: "send", business_id: businessId, sale_id: entry.sale_id, channel: entry.channel, to: entry.to, link,
        });
        done = answer?.status === "sent" || answer?.status === "not_configured";
      } catch {
        done = false;
      }
      await settle(entry, done ? null : { ...entry, tries: entry.tries + 1 });
    }
  } catch {
    // The stored queue keeps whatever was not settled; the next pass takes it up.
  } finally {
    running = false;
  }
}
