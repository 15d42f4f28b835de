// Shops saved on the phone while the network was away, one entry per lead id, kept under
// `tellimoro.rep-outbox` until the backend has answered for them. A lead leaves the queue only
// when it is saved or when the backend refuses it; a full queue refuses new shops rather than
// pushing old ones out.
import { isUnanswered } from "./api";
import type { RepLead, RepLeadInput, SaveAnswer } from "./types";

export const OUTBOX_KEY = "tellimoro.rep-outbox";
export const OUTBOX_LIMIT = 300;
/** From here on the portal warns that the queue is filling up. */
export const OUTBOX_WARN_AT = 250;

export function readOutbox(): RepLeadInput[] {
  try {
    const parsed = JSON.parse(localStorage.getItem(OUTBOX_KEY) ?? "[]");
    return Array.isArray(parsed) ? parsed.filter((l) => l && typeof l.id === "string") : [];
  } catch {
    return [];
  }
}

function writeOutbox(list: RepLeadInput[]): boolean {
  try {
    if (list.length) localStorage.setItem(OUTBOX_KEY, JSON.stringify(list));
    else localStorage.removeItem(OUTBOX_KEY);
  } catch {
    return false;
  }
  announce();
  return true;
}

const listeners = new Set<() => void>();
function announce(): void {
  for (const l of [...listeners]) l();
}
export function onOutboxChange(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export type QueueResult = "queued" | "full" | "no_storage";

/** Queues a lead; a lead already queued is replaced by this later copy. */
export function queueLead(lead: RepLeadInput): QueueResult {
  const list = readOutbox();
  const at = list.findIndex((l) => l.id === lead.id);
  if (at >= 0) list.splice(at, 1);
  else if (list.length >= OUTBOX_LIMIT) return "full";
  list.push(lead);
  return writeOutbox(list) ? "queued" : "no_storage";
}

export function clearOutbox(): void {
  writeOutbox([]);
}

export interface FlushResult {
  sent: number;
  refused: { lead: RepLeadInput; error: unknown }[];
  /** The run stopped at a lead the backend did not answer for; it and the rest stay queued. */
  stopped: boolean;
}

let running: Promise<FlushResult> | null = null;

/**
 * Sends the queued leads in order, one run at a time. A lead the backend did not answer for
 * (no network, 5xx, timeout) ends the run and stays; a refused lead is dropped and reported.
 * A lead edited again while it was on its way stays queued as the newer copy.
 */
export function flushRepOutbox(save: (lead: RepLeadInput) => Promise<SaveAnswer>, online = isOnline()): Promise<FlushResult> {
  if (running) return running;
  const run = (async (): Promise<FlushResult> => {
    const result: FlushResult = { sent: 0, refused: [], stopped: false };
    if (!online) return { ...result, stopped: readOutbox().length > 0 };
    for (const lead of readOutbox()) {
      const sentCopy = JSON.stringify(lead);
      try {
        await save(lead);
        result.sent++;
      } catch (e) {
        if (isUnanswered(e)) return { ...result, stopped: true };
        result.refused.push({ lead, error: e });
      }
      writeOutbox(readOutbox().filter((l) => l.id !== lead.id || JSON.stringify(l) !== sentCopy));
    }
    return result;
  })();
  running = run;
  void run.finally(() => {
    if (running === run) running = null;
  });
  return run;
}

function isOnline(): boolean {
  return typeof navigator === "undefined" || navigator.onLine !== false;
}

/**
 * The server's leads with the queued copies laid over them: a queued copy wins, except that a
 * confirmed lead keeps the stage the platform gave it. Queued leads the server does not know
 * come first, newest first.
 */
export function mergeRepLeads(server: readonly RepLead[], queued: readonly RepLeadInput[], now = new Date().toISOString()): RepLead[] {
  const byId = new Map(queued.map((l) => [l.id, l]));
  const merged = server.map((s) => {
    const q = byId.get(s.id);
    if (!q) return s;
    byId.delete(s.id);
    return { ...s, ...q, stage: s.verified ? s.stage : q.stage, phone: s.verified ? s.phone : q.phone, waiting: true };
  });
  const fresh = [...byId.values()].reverse().map(
    (q): RepLead => ({ ...q, verified: false, already_shop: false, business_id: null, created_at: now, last_activity_at: now, waiting: true }),
  );
  return [...fresh, ...merged];
}
