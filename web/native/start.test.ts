// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from "vitest";
import { resetNativeShellForTests, startNativeShell } from "./shell";
import { pathClass, prepareRoot, resetStartForTests, startRoot, type StartDeps } from "./start";
import type { StartHooks } from "./start-hooks";

const w = window as unknown as Record<string, unknown>;

function recorder(usage: "off" | "on" | null = null) {
  const calls: string[] = [];
  let finishAuth: () => void = () => {};
  const hooks: StartHooks = {
    prefetchAppGate: () => calls.push("gate"),
    applyThemeAndInstallEvents: () => calls.push("theme"),
    setManifestLinks: (admin) => calls.push(admin ? "manifest:admin" : "manifest:app"),
    startUsageReports: () => (calls.push("usage"), usage),
    loadRemoteConfig: () => (calls.push("config"), Promise.resolve()),
    startPinLock: () => calls.push("pin"),
    initAuth: () => (calls.push("auth"), new Promise<void>((resolve) => (finishAuth = resolve))),
    startSyncScheduler: () => calls.push("sync"),
    startUpdates: () => calls.push("updates"),
    backButtonAction: () => calls.push("back"),
    watchKeyboard: () => calls.push("keyboard"),
    startDeepLinks: () => calls.push("deeplinks"),
    openFromNotification: () => calls.push("notification"),
  };
  const deps: StartDeps = {
    hooks,
    registerServiceWorker: () => calls.push("sw"),
    startNativeShell: (h) => (calls.push("shell"), startNativeShell(h)),
    toast: (m) => calls.push(`toast:${m}`),
  };
  return { calls, deps, finishAuth: () => finishAuth() };
}

afterEach(() => {
  resetStartForTests();
  resetNativeShellForTests();
  delete w.tellimoroDesktop;
});

describe("pathClass", () => {
  it.each([
    ["/r/abc", "public"], ["/join", "public"], ["/reset?x=1", "public"], ["/rep/", "public"], ["/partners/deals", "public"],
    ["/", "site"], ["/sw", "site"], ["/fr/", "site"], ["/pt", "site"], ["/blog/why", "site"], ["/help", "site"], ["/delete-account", "site"],
    ["/admin", "admin"], ["/admin/users", "admin"],
    ["/app", "app"], ["/customers/1", "app"], ["/rental", "app"], ["/joiner", "app"], ["/swahili", "app"], ["/administrator", "app"],
  ])("%s is %s", (path, kind) => {
    expect(pathClass(path)).toBe(kind);
  });
});

describe("start-up order", () => {
  it("desktop shell on /app: links, updates, PIN lock, sign-in, then sync and configuration", async () => {
    w.tellimoroDesktop = { invoke: () => Promise.resolve(null) };
    const { calls, deps, finishAuth } = recorder();
    prepareRoot("/app", deps);
    startRoot("/app", deps);
    startRoot("/app", deps); // React's second render in strict mode
    expect(calls).toEqual(["gate", "theme", "manifest:app", "usage", "sw", "shell", "updates", "pin", "auth"]);
    finishAuth();
    await new Promise((r) => setTimeout(r, 0));
    expect(calls.slice(-2)).toEqual(["sync", "config"]);
  });

  it.each([
    ["/join/ABC", ["gate", "theme", "manifest:app", "usage"]],
    ["/rep", ["gate", "theme", "manifest:app", "usage", "config"]],
    ["/partners/x", ["gate", "theme", "manifest:app", "usage", "config"]],
    ["/blog/post", ["theme", "manifest:app", "usage", "config"]],
    ["/admin/users", ["gate", "theme", "manifest:admin", "usage", "sw", "shell"]],
  ])("web site on %s", (path, expected) => {
    const { calls, deps } = recorder();
    prepareRoot(path, deps);
    startRoot(path, deps);
    expect(calls).toEqual(expected);
  });

  it("an admin page in the desktop shell still intercepts links but starts no PIN lock or sync", () => {
    w.tellimoroDesktop = { invoke: () => Promise.resolve(null) };
    const { calls, deps } = recorder();
    startRoot("/admin", deps);
    expect(calls).toEqual(["theme", "manifest:admin", "usage", "sw", "shell", "updates"]);
  });

  it("mobile shell: back button, keyboard, updates, deep links, notifications", () => {
    (globalThis as Record<string, unknown>).Capacitor = { isNativePlatform: () => true };
    const { calls, deps } = recorder();
    startRoot("/app", deps);
    delete (globalThis as Record<string, unknown>).Capacitor;
    expect(calls.slice(calls.indexOf("shell"))).toEqual(["shell", "back", "keyboard", "updates", "deeplinks", "notification", "pin", "auth"]);
  });

  it("tells when usage reports were just turned off or on", () => {
    const off = recorder("off");
    startRoot("/r/x", off.deps);
    expect(off.calls).toContain("toast:This device is no longer counted in Tellimoro's usage reports.");
    resetStartForTests();
    const on = recorder("on");
    startRoot("/r/x", on.deps);
    expect(on.calls).toContain("toast:This device is counted in usage reports again.");
  });
});
