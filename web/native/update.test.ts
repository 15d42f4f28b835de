// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, renderHook } from "@testing-library/react";

const toast = vi.hoisted(() => vi.fn());
vi.mock("sonner", () => ({ toast }));

import {
  CHECK_EVERY_MS,
  DOWNLOAD_STALL_MS,
  FORCED_CHECK_AFTER_MS,
  REQUEST_TIMEOUT_MS,
  STORAGE_KEY,
  bundleInfo,
  bundleUrl,
  checkForUpdate,
  decideUpdate,
  getUpdateState,
  parseUpdateAnswer,
  reloadToUpdate,
  resetUpdatesForTests,
  setUpdateState,
  startUpdates,
  useUpdateState,
  type UpdateState,
} from "./update";

const w = window as unknown as Record<string, unknown>;
const SHA = "ab".repeat(32);
const offer = (over: Record<string, unknown> = {}) => ({ version: "b2", code: bundleInfo.code + 1, path: "desktop/b2.zip", sha256: SHA, size: 10, ...over });

// The desktop shell as the page meets it: the bridge answers each command from a table;
// a function value is called, a thrown value becomes the command's rejection.
type Answer = unknown | ((args: Record<string, unknown>) => unknown);
function desktop(answers: Record<string, Answer> = {}) {
  const calls: string[] = [];
  const table: Record<string, Answer> = {
    app_info: { name: "0.2.0", code: 486179, platform: "linux" },
    ota_install: (a: Record<string, unknown>) => ({ id: a.version }),
    ota_state: { current: null, next: null, failed: [] },
    ...answers,
  };
  w.tellimoroDesktop = {
    invoke: async (command: string, args: Record<string, unknown> = {}) => {
      calls.push(command === "ota_apply" || command === "ota_next" ? `${command} ${args.id ?? "-"}` : command);
      const a = table[command];
      return typeof a === "function" ? (a as (x: Record<string, unknown>) => unknown)(args) : (a ?? null);
    },
  };
  return calls;
}

// The backend: the update answer and the bundle files, by address.
let backend: { answer: unknown; status: number; files: Record<string, Response | (() => Response)> };
const requests: string[] = [];
function fetchStub(input: RequestInfo | URL, init?: RequestInit): Promise<Response> {
  const url = String(input);
  requests.push(url.includes("/rpc/") ? "rpc" : url);
  const signal = init?.signal;
  return new Promise((resolve, reject) => {
    signal?.addEventListener("abort", () => reject(signal.reason));
    if (url.endsWith("/rest/v1/rpc/get_app_update")) {
      if (backend.status === -1) return; // never answers
      resolve(new Response(JSON.stringify(backend.answer), { status: backend.status }));
      return;
    }
    const file = backend.files[url];
    if (!file) resolve(new Response("", { status: 404 }));
    else resolve(typeof file === "function" ? file() : file);
  });
}

function stored(state: Partial<UpdateState>) {
  localStorage.setItem(STORAGE_KEY, JSON.stringify(state));
}
let online = true;

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  resetUpdatesForTests();
  toast.mockClear();
  requests.length = 0;
  online = true;
  Object.defineProperty(navigator, "onLine", { configurable: true, get: () => online });
  backend = { answer: { update: null, withdrawn: false, app_needed: false }, status: 200, files: {} };
  vi.stubGlobal("fetch", vi.fn(fetchStub));
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  delete w.tellimoroDesktop;
});

describe("the update answer", () => {
  it.each([
    ["a valid offer", { update: offer() }, offer()],
    ["size missing", { update: offer({ size: "big" }) }, offer({ size: 0 })],
    ["upper-case digest", { update: offer({ sha256: SHA.toUpperCase() }) }, null],
    ["63-digit digest", { update: offer({ sha256: SHA.slice(1) }) }, null],
    ["a path with ..", { update: offer({ path: "desktop/../b2.zip" }) }, null],
    ["a path with a space", { update: offer({ path: "desktop/b 2.zip" }) }, null],
    ["an empty version", { update: offer({ version: "" }) }, null],
    ["a code as text", { update: offer({ code: "486180" }) }, null],
  ])("%s", (_, answer, update) => {
    expect(parseUpdateAnswer(answer).update).toEqual(update);
  });

  it("takes withdrawn and app_needed only when exactly true, and a non-object as empty", () => {
    expect(parseUpdateAnswer({ withdrawn: "true", app_needed: 1 })).toEqual({ update: null, withdrawn: false, appNeeded: false });
    expect(parseUpdateAnswer({ withdrawn: true, app_needed: true })).toEqual({ update: null, withdrawn: true, appNeeded: true });
    expect(parseUpdateAnswer("nonsense")).toEqual({ update: null, withdrawn: false, appNeeded: false });
  });

  it.each([
    ["newer", offer(), false, null, null, "download"],
    ["newer beats withdrawn", offer(), true, null, null, "download"],
    ["failed before", offer(), false, null, "b2", "skipped b2"],
    ["already pending", offer(), false, "b2", null, "waiting b2"],
    ["same code, withdrawn", offer({ code: bundleInfo.code }), true, null, null, "reset"],
    ["same code", offer({ code: bundleInfo.code }), false, null, null, "up to date"],
    ["nothing", null, false, null, null, "up to date"],
  ])("decides: %s", (_, update, withdrawn, pending, failed, want) => {
    const d = decideUpdate({ update, withdrawn, appNeeded: false }, bundleInfo.code, pending, failed);
    expect(d.action === "none" ? d.reason : d.action).toBe(want);
  });
});

describe("checkForUpdate", () => {
  it("answers 'not the store app' outside a native shell and stores nothing", async () => {
    expect(await checkForUpdate(true)).toBe("not the store app");
    expect(localStorage.getItem(STORAGE_KEY)).toBeNull();
    expect(requests).toEqual([]);
  });

  it("downloads, installs and queues a newer bundle, remembers it and offers the reload", async () => {
    backend.answer = { update: offer(), withdrawn: true, app_needed: true };
    backend.files[bundleUrl("desktop/b2.zip")] = new Response(new Uint8Array([80, 75, 5, 6]));
    let sent: unknown;
    (fetch as ReturnType<typeof vi.fn>).mockImplementationOnce((url: string, init: RequestInit) => {
      sent = { url, headers: init.headers, body: JSON.parse(String(init.body)) };
      return fetchStub(url, init);
    });
    let installArgs: Record<string, unknown> = {};
    const calls = desktop({ ota_install: (a: Record<string, unknown>) => ((installArgs = a), { id: "b2" }) });

    expect(await checkForUpdate(false)).toBe("downloaded b2");
    expect(sent).toMatchObject({ body: { p_app_code: 486179, p_bundle_code: bundleInfo.code }, headers: { apikey: expect.stringMatching(/^sb_publishable_/), "content-type": "application/json" } });
    expect(installArgs).toEqual({ version: "b2", sha256: SHA, data: "UEsFBg==" });
    expect(getUpdateState()).toMatchObject({ pending: { version: "b2", id: "b2" }, resetOnStart: false, appNeeded: true, lastResult: "downloaded b2" });
    expect(JSON.parse(localStorage.getItem(STORAGE_KEY)!).pending).toEqual({ version: "b2", id: "b2" });
    expect(toast).toHaveBeenCalledWith("Tellimoro has been updated.", expect.objectContaining({ id: "app-update", duration: Infinity }));
    expect(calls).toEqual(["app_info", "ota_install", "ota_next b2"]);
  });

  it.each([
    ["the check answers 500", () => (backend.status = 500), "failed: update check 500"],
    ["the download answers 404", () => (backend.answer = { update: offer() }), "failed: download 404"],
    [
      "ota_install refuses with a token",
      () => {
        backend.answer = { update: offer() };
        backend.files[bundleUrl("desktop/b2.zip")] = new Response("zip");
        desktop({
          ota_install: () => {
            throw "checksum";
          },
        });
      },
      "failed: error",
    ],
    ["a withdrawal", () => (backend.answer = { update: null, withdrawn: true }), "withdrawn"],
  ])("%s", async (_, arrange, result) => {
    desktop();
    stored({ appNeeded: true });
    arrange();
    expect(await checkForUpdate(true)).toBe(result);
    const s = getUpdateState();
    expect(s.lastResult).toBe(result);
    expect(s.lastCheckAt).toBe(Date.now());
    expect(s.pending).toBeNull();
    expect(s.resetOnStart).toBe(result === "withdrawn");
    // A failure leaves appNeeded as it was; an answer replaces it.
    expect(s.appNeeded).toBe(result.startsWith("failed"));
  });

  it("cuts a long failure to 120 characters", async () => {
    desktop();
    vi.stubGlobal("fetch", () => Promise.reject(new Error("x".repeat(300))));
    expect((await checkForUpdate(true)).length).toBe(120);
  });

  it("gives up a check that gets no answer after 15 s, and a download that stalls after 30 s", async () => {
    desktop();
    backend.status = -1;
    const check = checkForUpdate(true);
    await vi.advanceTimersByTimeAsync(REQUEST_TIMEOUT_MS);
    expect(await check).toBe("failed: update check timed out");

    // The body sends one chunk and then nothing: the single-flight check must not stay held.
    backend.status = 200;
    backend.answer = { update: offer() };
    backend.files[bundleUrl("desktop/b2.zip")] = () =>
      new Response(new ReadableStream({ start: (c) => c.enqueue(new Uint8Array([1, 2, 3])) }));
    const stalled = checkForUpdate(true);
    await vi.advanceTimersByTimeAsync(DOWNLOAD_STALL_MS - 1);
    expect(checkForUpdate(true)).toBe(stalled); // still the same flight
    await vi.advanceTimersByTimeAsync(1);
    expect(await stalled).toBe("failed: download stalled");

    backend.files[bundleUrl("desktop/b2.zip")] = new Response("zip");
    expect(await checkForUpdate(true)).toBe("downloaded b2");
  });

  it("shares one running check among its callers", async () => {
    desktop();
    const first = checkForUpdate(true);
    const second = checkForUpdate(false);
    expect(second).toBe(first);
    expect(await second).toBe("up to date");
    expect(requests).toEqual(["rpc"]);
  });
});

describe("the schedule", () => {
  const checks = () => requests.filter((r) => r === "rpc").length;
  const settle = () => vi.advanceTimersByTimeAsync(0);

  it("checks once, forced, 20 s after start, then every 30 minutes but never within 30 minutes of the last check", async () => {
    desktop();
    await startUpdates();
    await vi.advanceTimersByTimeAsync(FORCED_CHECK_AFTER_MS - 1);
    expect(checks()).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(checks()).toBe(1);
    // The timer at 30:00 comes 29:40 after the forced check: too soon.
    await vi.advanceTimersByTimeAsync(CHECK_EVERY_MS - FORCED_CHECK_AFTER_MS);
    expect(checks()).toBe(1);
    expect(getUpdateState().lastResult).toBe("up to date");
    await vi.advanceTimersByTimeAsync(CHECK_EVERY_MS);
    expect(checks()).toBe(2);
  });

  it("checks on focus and when the network returns, within the gap only when forced", async () => {
    desktop();
    await startUpdates();
    window.dispatchEvent(new Event("focus"));
    await settle();
    expect(checks()).toBe(1);
    vi.advanceTimersByTime(1000);
    window.dispatchEvent(new Event("focus"));
    window.dispatchEvent(new Event("online"));
    await settle();
    expect(checks()).toBe(1);
    expect(await checkForUpdate(false)).toBe("checked recently");
    // The forced check at 20 s does not wait for the gap.
    await vi.advanceTimersByTimeAsync(FORCED_CHECK_AFTER_MS);
    expect(checks()).toBe(2);
    vi.advanceTimersByTime(CHECK_EVERY_MS);
    window.dispatchEvent(new Event("focus"));
    await settle();
    expect(checks()).toBe(3);
  });

  it("does not count an offline check: the network's return checks at once", async () => {
    desktop();
    stored({ lastCheckAt: Date.now() - CHECK_EVERY_MS, lastResult: "up to date" });
    await startUpdates();
    online = false;
    window.dispatchEvent(new Event("focus"));
    await settle();
    expect(getUpdateState()).toMatchObject({ lastResult: "offline", lastCheckAt: Date.now() - CHECK_EVERY_MS });
    expect(checks()).toBe(0);
    online = true;
    window.dispatchEvent(new Event("online"));
    await settle();
    expect(checks()).toBe(1);
    expect(getUpdateState()).toMatchObject({ lastResult: "up to date", lastCheckAt: Date.now() });
  });
});

describe("startUpdates", () => {
  it("does nothing outside a native shell", async () => {
    await startUpdates();
    await vi.advanceTimersByTimeAsync(FORCED_CHECK_AFTER_MS);
    expect(requests).toEqual([]);
  });

  it("reports ready first; a withdrawn bundle is reset and no checks are scheduled", async () => {
    const calls = desktop();
    stored({ appCode: 486179, resetOnStart: true, pending: { version: "b2", id: "b2" } });
    await startUpdates();
    expect(calls).toEqual(["ota_ready", "app_info", "ota_reset"]);
    expect(getUpdateState()).toMatchObject({ resetOnStart: false, pending: null });
    await vi.advanceTimersByTimeAsync(FORCED_CHECK_AFTER_MS);
    window.dispatchEvent(new Event("focus"));
    await vi.advanceTimersByTimeAsync(0);
    expect(requests).toEqual([]);
  });

  it.each([
    ["a new shell forgets the old bookkeeping", { appCode: 1, resetOnStart: true, pending: { version: "b2", id: "b2" }, failed: "b1" }, {}, { appCode: 486179, pending: null, failed: null }, false],
    ["the pending bundle is running", { appCode: 486179, pending: { version: bundleInfo.version, id: "x" }, failed: "b1" }, {}, { pending: null, failed: null }, false],
    ["the pending bundle is still queued", { appCode: 486179, pending: { version: "b2", id: "b2" } }, { ota_state: { current: null, next: "b2", failed: [] } }, { pending: { version: "b2", id: "b2" }, failed: null }, false],
    ["the pending bundle did not take", { appCode: 486179, pending: { version: "b2", id: "b2" } }, {}, { pending: null, failed: "b2" }, false],
    [
      "the queue cannot be read",
      { appCode: 486179, pending: { version: "b2", id: "b2" } },
      {
        ota_state: () => {
          throw "unavailable";
        },
      },
      { pending: null, failed: "b2" },
      false,
    ],
  ])("%s", async (_, before, answers, after, reset) => {
    const calls = desktop(answers);
    stored(before as Partial<UpdateState>);
    await startUpdates();
    expect(getUpdateState()).toMatchObject(after);
    expect(calls.includes("ota_reset")).toBe(reset);
    await vi.advanceTimersByTimeAsync(FORCED_CHECK_AFTER_MS);
    expect(requests).toEqual(["rpc"]);
  });

  it("starts no checks when ready fails", async () => {
    desktop({
      ota_ready: () => {
        throw "unavailable";
      },
    });
    await startUpdates();
    await vi.advanceTimersByTimeAsync(FORCED_CHECK_AFTER_MS);
    expect(requests).toEqual([]);
  });

  it("reads stored state laid over the defaults and survives broken storage", async () => {
    localStorage.setItem(STORAGE_KEY, "{not json");
    expect(getUpdateState()).toMatchObject({ lastCheckAt: null, pending: null, appCode: null });
    resetUpdatesForTests();
    stored({ failed: "b1" });
    expect(getUpdateState()).toMatchObject({ failed: "b1", lastResult: "", resetOnStart: false });
  });
});

describe("reloadToUpdate", () => {
  it("switches to the pending bundle", async () => {
    const calls = desktop();
    stored({ pending: { version: "b2", id: "b2" } });
    await reloadToUpdate();
    expect(calls).toEqual(["ota_apply b2"]);
  });

  it("records a refused bundle as failed and reloads without it", async () => {
    const calls = desktop({
      ota_apply: (a: Record<string, unknown>) => {
        if (a.id) throw "not_found";
        return null;
      },
    });
    stored({ pending: { version: "b2", id: "b2" } });
    await reloadToUpdate();
    expect(calls).toEqual(["ota_apply b2", "ota_apply -"]);
    expect(getUpdateState()).toMatchObject({ pending: null, failed: "b2" });
  });
});

describe("useUpdateState", () => {
  it("follows every change of the state", () => {
    const { result } = renderHook(() => useUpdateState());
    expect(result.current.pending).toBeNull();
    act(() => setUpdateState({ pending: { version: "b2", id: "b2" } }));
    expect(result.current.pending).toEqual({ version: "b2", id: "b2" });
  });
});
