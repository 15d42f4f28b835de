// The usage queue: session records per visit of a surface, kept in local storage until the
// backend has them. Every storage and network failure is swallowed; reports never fail a caller.
import { AnonymousCallError, callAnonymousRpc } from "../remote/anonymous";
import { readLocal, readSession, removeStored, writeLocal, writeSession } from "../storage";
import { BUILD_STAMP, firstLanding, maskPath, surfaceOf, type FirstLanding, type Surface } from "./shape";

export const DEVICE_KEY = "tellimoro.device";
export const MODEL_KEY = "tellimoro.device-model";
export const QUEUE_KEY = "tellimoro.usage-queue";
export const NO_USAGE_KEY = "tellimoro.no-usage";
export const VISIT_KEY = "tellimoro.visit";
export const VISIT_START_KEY = "tellimoro.visit.start";

export const VISIT_IDLE_MS = 1_800_000;
export const MAX_EVENTS = 400;
export const MAX_ERRORS = 30;
export const MAX_QUEUE = 20;

export interface UsageEvent {
  k: "page" | "action" | "install";
  n: string;
  s: Surface;
  t: number;
}
export interface UsageError {
  m: string;
  st: string;
  r: string;
  k: "error" | "promise" | "screen";
  s: Surface;
  t: number;
  o: boolean;
}
export interface SessionRecord {
  session: string;
  surface: Surface;
  seconds: number;
  events: UsageEvent[];
  errors: UsageError[];
  start?: FirstLanding;
}
interface Visit {
  id: string;
  last: number;
  started: boolean;
}

/** What a flush needs to know about who is signed in; given by the start-up. */
export interface Sender {
  /** The business id and access token for an account that is not anonymous, else nothing. */
  account(): Promise<{ business?: string; token?: string } | null>;
}

let queue: SessionRecord[] = [];
let flushing = false;

const DEVICE_FORM = /^[0-9a-f-]{36}$/i;

function uuid(): string {
  return crypto.randomUUID();
}

export function deviceId(): string {
  const stored = readLocal(DEVICE_KEY);
  if (stored && DEVICE_FORM.test(stored)) return stored;
  const made = uuid();
  writeLocal(DEVICE_KEY, made);
  return made;
}

function readJson<T>(raw: string | null, fallback: T): T {
  if (raw === null) return fallback;
  try {
    return JSON.parse(raw) as T;
  } catch {
    return fallback;
  }
}

export function loadQueue(): void {
  const stored = readJson<unknown>(readLocal(QUEUE_KEY), []);
  queue = Array.isArray(stored) ? (stored.filter((r) => r && typeof r === "object" && typeof r.session === "string") as SessionRecord[]) : [];
}

export function storeQueue(): void {
  if (storeTimer) clearTimeout(storeTimer);
  storeTimer = null;
  if (queue.length > MAX_QUEUE) queue = queue.slice(-MAX_QUEUE);
  writeLocal(QUEUE_KEY, JSON.stringify(queue));
}

// A save writes several records, each counted as an action, and writing the whole queue to
// local storage for each of them cost the till's save several milliseconds before it was
// shown. Those events are written once for the burst, a moment later.
export const STORE_SOON_MS = 1_000;
let storeTimer: ReturnType<typeof setTimeout> | null = null;

function storeQueueSoon(): void {
  if (!storeTimer) storeTimer = setTimeout(storeQueue, STORE_SOON_MS);
}

/** Writes events still waiting for the queue's next write; before the page goes. */
export function storeWaiting(): void {
  if (storeTimer) storeQueue();
}

export function clearQueue(): void {
  if (storeTimer) clearTimeout(storeTimer);
  storeTimer = null;
  queue = [];
  removeStored("local", QUEUE_KEY);
}

export function queuedRecords(): readonly SessionRecord[] {
  return queue;
}

function pagePath(): string {
  try {
    return window.location.pathname;
  } catch {
    return "/";
  }
}

/** The record of the current visit of the page's surface, made (and queued) when missing. */
export function currentRecord(now = Date.now()): SessionRecord | null {
  const surface = surfaceOf(pagePath());
  if (!surface) return null;
  const visits = readJson<Record<string, Visit>>(readSession(VISIT_KEY), {});
  let visit = visits[surface];
  if (!visit || typeof visit.id !== "string" || now - visit.last > VISIT_IDLE_MS) visit = { id: uuid(), last: now, started: false };
  visit.last = now;
  let record = queue.find((r) => r.session === visit.id);
  if (!record) {
    record = { session: visit.id, surface, seconds: 0, events: [], errors: [] };
    if (!visit.started) {
      let landing = readJson<FirstLanding | null>(readSession(VISIT_START_KEY), null);
      if (!landing) {
        landing = firstLanding(window.location.href, document.referrer);
        writeSession(VISIT_START_KEY, JSON.stringify(landing));
      }
      record.start = landing;
      visit.started = true;
    }
    queue.push(record);
  }
  visits[surface] = visit;
  writeSession(VISIT_KEY, JSON.stringify(visits));
  return record;
}

/** Adds an event to the current record; `soon`: written to storage with the next ones, a moment later. */
export function addEvent(kind: UsageEvent["k"], name: string, now = Date.now(), soon = false): void {
  try {
    const record = currentRecord(now);
    if (!record || record.events.length >= MAX_EVENTS) return;
    record.events.push({ k: kind, n: name.slice(0, 80), s: record.surface, t: now });
    if (soon) storeQueueSoon();
    else storeQueue();
  } catch {
    // a report is never worth a failure
  }
}

/** Adds an error to the current record; false when it was not added (no surface, full, or already there). */
export function addError(error: unknown, kind: UsageError["k"], now = Date.now()): boolean {
  try {
    const record = currentRecord(now);
    if (!record || record.errors.length >= MAX_ERRORS) return false;
    const e = error instanceof Error ? error : new Error(String(error));
    const message = `${e.name}: ${e.message}`.slice(0, 500);
    if (record.errors.some((x) => x.m === message)) return false;
    const online = typeof navigator === "undefined" || navigator.onLine !== false;
    record.errors.push({ m: message, st: (e.stack ?? "").slice(0, 4000), r: maskPath(pagePath()), k: kind, s: record.surface, t: now, o: online });
    storeQueue();
    return true;
  } catch {
    return false;
  }
}

export function addSeconds(seconds: number, now = Date.now()): void {
  const record = currentRecord(now);
  if (!record) return;
  record.seconds += seconds;
  storeQueue();
}

function worthSending(r: SessionRecord): boolean {
  return r.events.length > 0 || r.errors.length > 0 || r.seconds >= 1 || r.start !== undefined;
}

function screenSize(): string | undefined {
  try {
    return `${window.screen.width}x${window.screen.height}`;
  } catch {
    return undefined;
  }
}

function reportBody(record: SessionRecord, business: string | undefined, installed: boolean): Record<string, unknown> {
  let tz: string | undefined;
  try {
    tz = Intl.DateTimeFormat().resolvedOptions().timeZone;
  } catch {
    tz = undefined;
  }
  const p: Record<string, unknown> = {
    device: deviceId(),
    session: record.session,
    surface: record.surface,
    business,
    lang: document.documentElement.lang || navigator.language || undefined,
    tz,
    screen: screenSize(),
    installed,
    build: BUILD_STAMP,
    model: readLocal(MODEL_KEY) ?? "",
    start: record.start,
    seconds: Math.round(record.seconds),
    events: record.events,
    errors: record.errors,
  };
  for (const key of Object.keys(p)) if (p[key] === undefined) delete p[key];
  return { p };
}

/** Sends the queued records worth sending; those the backend did not take stay queued. */
export async function flushQueue(sender: Sender, installed: boolean, keepAlive = false): Promise<void> {
  if (flushing) return;
  if (typeof navigator !== "undefined" && navigator.onLine === false) return;
  const sending = queue.filter(worthSending);
  if (sending.length === 0) return;
  flushing = true;
  try {
    queue = queue.filter((r) => !sending.includes(r));
    storeQueue();
    const back: SessionRecord[] = [];
    for (const record of sending) {
      let business: string | undefined;
      const headers: Record<string, string> = {};
      if (record.surface === "app") {
        try {
          const who = await sender.account();
          if (who?.business && who.token) {
            business = who.business;
            headers.authorization = `Bearer ${who.token}`;
          }
        } catch {
          // sent without the business
        }
      }
      try {
        await callAnonymousRpc("track", reportBody(record, business, installed), headers, keepAlive);
      } catch (error) {
        // A record the backend refused (4xx) would be refused again: only other failures wait.
        const status = error instanceof AnonymousCallError ? error.status : 0;
        if (status < 400 || status >= 500) back.push(record);
      }
    }
    queue = [...back, ...queue];
    storeQueue();
  } finally {
    flushing = false;
  }
}

export function resetUsageQueueForTests(): void {
  if (storeTimer) clearTimeout(storeTimer);
  storeTimer = null;
  queue = [];
  flushing = false;
}
