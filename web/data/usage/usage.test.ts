// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { addError, addEvent, flushQueue, loadQueue, NO_USAGE_KEY, QUEUE_KEY, queuedRecords, resetUsageQueueForTests, STORE_SOON_MS, storeQueue, type SessionRecord } from "./queue";
import { maskPath, surfaceOf } from "./shape";
import { flushUsage, resetUsageStartForTests, startUsageReports, trackAction } from "./start";

interface Sent {
  body: { p: Record<string, unknown> };
  headers: Record<string, string>;
  keepalive?: boolean;
}

/** A backend that answers each report with the next status of the list (then 204). */
function fakeBackend(...statuses: (number | "network")[]): Sent[] {
  const sent: Sent[] = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (_url: string, init: RequestInit) => {
      sent.push({ body: JSON.parse(String(init.body)), headers: init.headers as Record<string, string>, keepalive: init.keepalive });
      const status = statuses.shift() ?? 204;
      if (status === "network") throw new TypeError("Failed to fetch");
      return new Response(status === 204 ? null : "{}", { status });
    }),
  );
  return sent;
}

const noAccount = { account: async () => null };

function record(session: string, extra: Partial<SessionRecord> = {}): SessionRecord {
  return { session, surface: "app", seconds: 0, events: [], errors: [], ...extra };
}

function queueOf(...records: SessionRecord[]): void {
  localStorage.setItem(QUEUE_KEY, JSON.stringify(records));
  loadQueue();
}

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  resetUsageQueueForTests();
  resetUsageStartForTests();
  history.replaceState(null, "", "/app");
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe("paths", () => {
  it.each([
    ["/sales/0b7e2f3c-1d2a-4c5b-9e8f-112233445566/lines/12345", "/sales/:id/lines/:id"],
    ["/stock/abc/123", "/stock/abc/123"],
    ["/customers/0B7E2F3C-1D2A-4C5B-9E8F-112233445566", "/customers/:id"],
  ])("masks %s as %s", (path, masked) => expect(maskPath(path)).toBe(masked));

  it.each([
    ["/admin", null],
    ["/admin/users/1", null],
    ["/r/tok", null],
    ["/reset", null],
    ["/statement/x", null],
    ["/rep", null],
    ["/partners/x", "partner"],
    ["/", "site"],
    ["/sw/", "site"],
    ["/join/ABCD", "site"],
    ["/blog/x", "site"],
    ["/app", "app"],
    ["/more/import", "app"],
    ["/report", "app"],
  ])("%s counts towards %s", (path, surface) => expect(surfaceOf(path)).toBe(surface));
});

describe("session records", () => {
  it("keep the first 30 different errors, each message once", () => {
    for (let i = 0; i < 31; i++) addError(new Error(`fault ${i}`), "error");
    addError(new Error("fault 0"), "error");
    const [r] = queuedRecords();
    expect(r.errors).toHaveLength(30);
    expect(r.errors.map((e) => e.m)).toEqual(Array.from({ length: 30 }, (_, i) => `Error: fault ${i}`));
    expect(r.errors[0]).toMatchObject({ r: "/app", k: "error", s: "app", o: true });
  });

  it("record nothing on paths outside every surface", () => {
    history.replaceState(null, "", "/admin/businesses");
    addEvent("page", "admin");
    expect(queuedRecords()).toEqual([]);
  });

  it("write counted actions to storage a moment later, or when the page flushes its reports", async () => {
    vi.useFakeTimers();
    startUsageReports(null);
    const stored = () => (JSON.parse(localStorage.getItem(QUEUE_KEY) ?? "[]") as SessionRecord[]).flatMap((r) => r.events.map((e) => e.n));
    trackAction("save:sales");
    trackAction("save:payments");
    expect(queuedRecords()[0].events.map((e) => e.n)).toEqual(["/app", "save:sales", "save:payments"]);
    expect(stored()).toEqual(["/app"]);
    vi.advanceTimersByTime(STORE_SOON_MS);
    expect(stored()).toEqual(["/app", "save:sales", "save:payments"]);
    trackAction("save:stock_movements");
    vi.stubGlobal("navigator", { onLine: false });
    await flushUsage(true);
    expect(stored()).toContain("save:stock_movements");
  });

  it("keep the 20 newest records when stored", () => {
    queueOf(...Array.from({ length: 25 }, (_, i) => record(`s${i}`)));
    storeQueue();
    expect(JSON.parse(localStorage.getItem(QUEUE_KEY)!).map((r: SessionRecord) => r.session)).toEqual(Array.from({ length: 20 }, (_, i) => `s${i + 5}`));
  });
});

describe("flush", () => {
  it("sends what says something, drops what the backend took or refused, keeps the rest in order", async () => {
    const landing = { referrer: "", utm_source: "", utm_medium: "", utm_campaign: "", landing: "/" };
    queueOf(
      record("empty"),
      record("landing", { start: landing }),
      record("refused", { seconds: 15 }),
      record("busy", { events: [{ k: "page", n: "/app", s: "app", t: 1 }] }),
      record("offline", { errors: [{ m: "Error: x", st: "", r: "/app", k: "error", s: "app", t: 1, o: true }] }),
    );
    const sent = fakeBackend(204, 400, 503, "network");
    await flushQueue(noAccount, false);
    expect(sent.map((s) => s.body.p.session)).toEqual(["landing", "refused", "busy", "offline"]);
    expect(queuedRecords().map((r) => r.session)).toEqual(["busy", "offline", "empty"]);
    expect(sent[0].body.p).toMatchObject({ surface: "app", build: "2026-12-04 14:59", installed: false, seconds: 0, start: landing });

    // The next flush sends only those kept.
    const again = fakeBackend();
    await flushQueue(noAccount, false);
    expect(again.map((s) => s.body.p.session)).toEqual(["busy", "offline"]);
    expect(queuedRecords().map((r) => r.session)).toEqual(["empty"]);
  });

  it("names the business and sends the bearer only for a signed-in account, on the app surface", async () => {
    queueOf(record("a", { seconds: 3 }), record("s", { surface: "site", seconds: 3 }));
    const sent = fakeBackend();
    await flushQueue({ account: async () => ({ business: "biz-1", token: "tok" }) }, true, true);
    expect(sent[0].body.p.business).toBe("biz-1");
    expect(sent[0].headers.authorization).toBe("Bearer tok");
    expect(sent[0].keepalive).toBe(true);
    expect("business" in sent[1].body.p).toBe(false);
    expect(sent[1].headers.authorization).toBeUndefined();
  });

  it("of a device with only an anonymous session carries no business and no token", async () => {
    startUsageReports(null);
    const sent = fakeBackend();
    await flushUsage();
    expect(sent).toHaveLength(1);
    expect("business" in sent[0].body.p).toBe(false);
    expect(sent[0].headers.authorization).toBeUndefined();
    expect(sent[0].body.p.events).toMatchObject([{ k: "page", n: "/app", s: "app" }]);
  });

  it("waits while offline and runs one at a time", async () => {
    queueOf(record("a", { seconds: 3 }));
    vi.stubGlobal("navigator", { onLine: false });
    const sent = fakeBackend();
    await flushQueue(noAccount, false);
    expect(sent).toEqual([]);
    vi.stubGlobal("navigator", { onLine: true });
    await Promise.all([flushQueue(noAccount, false), flushQueue(noAccount, false)]);
    expect(sent).toHaveLength(1);
  });
});

describe("the address switch", () => {
  it("notrack=yes excludes the device until track=1 is given", async () => {
    localStorage.setItem("tellimoro.device", "0b7e2f3c-1d2a-4c5b-9e8f-112233445566");
    queueOf(record("old", { seconds: 30 }));
    history.replaceState(null, "", "/app?notrack=%20Yes&x=1");
    const sent = fakeBackend();
    expect(startUsageReports(null)).toBe("off");
    expect(localStorage.getItem(NO_USAGE_KEY)).toBe("1");
    expect(localStorage.getItem(QUEUE_KEY)).toBeNull();
    expect(location.search).toBe("?x=1");
    expect(sent.map((s) => s.body)).toEqual([{ p_device: "0b7e2f3c-1d2a-4c5b-9e8f-112233445566", p_excluded: true }]);

    resetUsageStartForTests();
    expect(startUsageReports(null)).toBeNull();
    trackAction("save:sales");
    expect(queuedRecords()).toEqual([]);

    resetUsageStartForTests();
    history.replaceState(null, "", "/app?track=1");
    expect(startUsageReports(null)).toBe("on");
    expect(localStorage.getItem(NO_USAGE_KEY)).toBeNull();
    trackAction("save:sales");
    expect(queuedRecords()[0].events.map((e) => e.n)).toEqual(["/app", "save:sales"]);
  });
});
