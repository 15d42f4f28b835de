// The sales waiting to be submitted as tax invoices, and submitting them through the backend's
// `etims` function. The backend writes each outcome into `etims_invoices`, which is pulled like
// any other table; here only the answers of the function count.
//
// Each entry's outcome is written as soon as it is known, against the queue as it stands then:
// a sale queued during a run is kept, an accepted sale leaves the queue at once (so a run cut
// short never submits it again), and a sale given up on is remembered, so that it shows as not
// sent rather than as still waiting.
import { currentAccount } from "../../data/account";
import { currentDb, getMeta, setMeta } from "../../data/db";
import { callServerFunction } from "../../data/remote/functions";
import { isGiftCardSale } from "../money";

export interface EtimsQueueEntry {
  sale_id: string;
  queued_at: number;
  /** Failed attempts so far. */
  tries: number;
  /** When the last failed attempt was made; absent before the first. */
  tried_at?: number;
}

export interface EtimsStatus {
  configured: boolean;
  provider: string;
}

export const ETIMS_QUEUE_KEY = "etims_queue";
export const ETIMS_STATUS_KEY = "etims_status";
export const ETIMS_GAVE_UP_KEY = "etims_gave_up";
export const ETIMS_MAX_TRIES = 8;
export const ETIMS_MAX_AGE_MS = 604_800_000;
export const ETIMS_STATUS_FRESH_MS = 21_600_000;
/**
 * The wait after a failed attempt before the next: 2 minutes after the first, three times as
 * long after each further one, at most a day. A try after every synchronisation round would
 * spend all the tries of every queued sale in a short outage; spaced like this the 8 tries
 * reach about a day and a half after the first, well inside the 7 days.
 */
const FIRST_WAIT_MS = 120_000;
const LONGEST_WAIT_MS = 86_400_000;
export function etimsRetryWait(tries: number): number {
  return tries <= 0 ? 0 : Math.min(FIRST_WAIT_MS * 3 ** (tries - 1), LONGEST_WAIT_MS);
}

/** Whether an entry's wait since its last failed attempt is over (a clock set back never holds it). */
function due(entry: EtimsQueueEntry, now: number): boolean {
  const at = typeof entry.tried_at === "number" && Number.isFinite(entry.tried_at) ? entry.tried_at : null;
  return at === null || now < at || now - at >= etimsRetryWait(entry.tries);
}
const GAVE_UP_KEPT = 500;

const NOT_CONFIGURED: EtimsStatus = { configured: false, provider: "" };

function isOnline(): boolean {
  return typeof navigator === "undefined" || typeof navigator.onLine !== "boolean" || navigator.onLine;
}

export async function readEtimsQueue(): Promise<EtimsQueueEntry[]> {
  const q = await getMeta<unknown>(ETIMS_QUEUE_KEY);
  return Array.isArray(q) ? (q.filter((e) => e && typeof e.sale_id === "string") as EtimsQueueEntry[]) : [];
}

async function readGaveUp(): Promise<string[]> {
  const v = await getMeta<unknown>(ETIMS_GAVE_UP_KEY);
  return Array.isArray(v) ? v.filter((id): id is string => typeof id === "string") : [];
}

/** Whether a stored sale may still become a tax invoice: a live, open sale that is not a gift card. */
function submittable(sale: { kind?: unknown; status?: unknown; deleted_at?: unknown } | undefined): boolean {
  if (!sale) return true; // not on this device: the backend decides
  return sale.kind === "sale" && sale.status === "open" && sale.deleted_at == null && !isGiftCardSale(sale as never);
}

/**
 * Queues a sale for submission. Invoices are sent from an account, so a guest session queues
 * nothing; a gift-card sale, a cancelled or deleted sale, or a sale already queued is left alone.
 */
export async function queueEtims(saleId: string): Promise<void> {
  if (!currentAccount()) return;
  const db = currentDb();
  await db.transaction("rw", db.sales, db.meta, async () => {
    const sale = await db.sales.get(saleId);
    if (!submittable(sale)) return;
    const queue = await readEtimsQueue();
    if (queue.some((e) => e.sale_id === saleId)) return;
    await setMeta(ETIMS_QUEUE_KEY, [...queue, { sale_id: saleId, queued_at: Date.now(), tries: 0 }], db);
    const gaveUp = await readGaveUp();
    if (gaveUp.includes(saleId)) await setMeta(ETIMS_GAVE_UP_KEY, gaveUp.filter((id) => id !== saleId), db);
  });
}

/**
 * Queues a sale to go at the next run even while it waits between tries: "Send to KRA now" is
 * the user's own try and does not wait for the retry's time. The tries already made still count.
 */
export async function queueEtimsNow(saleId: string): Promise<void> {
  if (!currentAccount()) return;
  await queueEtims(saleId);
  const db = currentDb();
  await db.transaction("rw", db.meta, async () => {
    const queue = await readEtimsQueue();
    const at = queue.findIndex((e) => e.sale_id === saleId);
    if (at < 0 || queue[at].tried_at === undefined) return;
    const { tried_at: _waited, ...due } = queue[at];
    queue[at] = due;
    await setMeta(ETIMS_QUEUE_KEY, queue, db);
  });
}

/**
 * Takes a sale off the queue, inside the caller's transaction: a sale cancelled before it was
 * sent is never reported to KRA.
 */
export async function unqueueEtims(saleId: string): Promise<void> {
  const queue = await readEtimsQueue();
  if (queue.some((e) => e.sale_id === saleId)) await setMeta(ETIMS_QUEUE_KEY, queue.filter((e) => e.sale_id !== saleId));
}

/** `withdrawn`: the sale was cancelled or deleted since it was queued; it leaves without a mark. */
type Outcome = "sent" | "failed" | "dropped" | "withdrawn";

/** Writes one entry's outcome into the queue as it stands now. */
async function settle(entry: EtimsQueueEntry, outcome: Outcome): Promise<void> {
  const db = currentDb();
  await db.transaction("rw", db.meta, async () => {
    const queue = await readEtimsQueue();
    const at = queue.findIndex((e) => e.sale_id === entry.sale_id);
    if (at < 0) return;
    if (outcome === "failed") queue[at] = { ...queue[at], tries: queue[at].tries + 1, tried_at: Date.now() };
    else queue.splice(at, 1);
    await setMeta(ETIMS_QUEUE_KEY, queue, db);
    if (outcome === "dropped") {
      const gaveUp = (await readGaveUp()).filter((id) => id !== entry.sale_id);
      await setMeta(ETIMS_GAVE_UP_KEY, [...gaveUp, entry.sale_id].slice(-GAVE_UP_KEPT), db);
    }
  });
}

let running = false;

/**
 * Submits the queued sales once each, those still waiting after a failed try left for a later
 * run; the count the backend accepted. A call during a run answers 0.
 */
export async function sendQueuedEtims(): Promise<number> {
  if (running) return 0;
  running = true;
  let sent = 0;
  try {
    if (!currentAccount() || !isOnline()) return 0;
    const queue = await readEtimsQueue();
    const businessId = await getMeta<string>("business_id");
    if (!queue.length || !businessId) return 0;
    for (const entry of queue) {
      if (Date.now() - entry.queued_at > ETIMS_MAX_AGE_MS || entry.tries >= ETIMS_MAX_TRIES) {
        await settle(entry, "dropped");
        continue;
      }
      if (!due(entry, Date.now())) continue;
      if (!submittable(await currentDb().sales.get(entry.sale_id))) {
        await settle(entry, "withdrawn");
        continue;
      }
      let accepted = false;
      try {
        const answer = await callServerFunction<{ status?: unknown; error?: unknown }>("etims", { action: "submit", business_id: businessId, sale_id: entry.sale_id });
        accepted = !!answer && answer.error == null && typeof answer.status === "string" && answer.status !== "";
      } catch {
        accepted = false;
      }
      await settle(entry, accepted ? "sent" : "failed");
      if (accepted) sent++;
    }
  } catch {
    // What was settled stays settled; the rest waits for the next run.
  } finally {
    running = false;
  }
  return sent;
}

/** Whether the backend is connected to an invoicing provider; a fresh check is kept 6 hours. */
export async function getEtimsStatus(force = false): Promise<EtimsStatus> {
  const stored = await getMeta<EtimsStatus & { checked_at: number }>(ETIMS_STATUS_KEY);
  const cached = stored ? { configured: stored.configured === true, provider: String(stored.provider ?? "") } : null;
  if (!force && stored && Date.now() - stored.checked_at < ETIMS_STATUS_FRESH_MS) return cached!;
  const businessId = await getMeta<string>("business_id");
  if (!currentAccount() || !isOnline() || !businessId) return cached ?? NOT_CONFIGURED;
  try {
    const answer = await callServerFunction<{ configured?: unknown; provider?: unknown }>("etims", { action: "status", business_id: businessId });
    const status = { configured: Boolean(answer?.configured), provider: answer?.provider == null ? "" : String(answer.provider) };
    await setMeta(ETIMS_STATUS_KEY, { ...status, checked_at: Date.now() });
    return status;
  } catch {
    return cached ?? NOT_CONFIGURED;
  }
}

/** Resets the run flag; for tests that end a run by force. */
export function resetEtimsRunForTests(): void {
  running = false;
}
