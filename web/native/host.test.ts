// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { getAbilities, hasAbility, resetAbilitiesForTests } from "./abilities";
import { getAppInfo, invokeDesktop } from "./desktop";
import { desktopBridge, hostKind, isDesktopShell, isInstalledApp, isMobileShell, isNativeShell, siteOrigin, SITE_URL } from "./host";

const w = window as unknown as Record<string, unknown>;
const g = globalThis as unknown as Record<string, unknown>;

function desktop(answers: Record<string, unknown> | ((cmd: string) => Promise<unknown>)) {
  const invoke = vi.fn((cmd: string) =>
    typeof answers === "function" ? answers(cmd) : cmd in answers ? Promise.resolve(answers[cmd]) : Promise.reject("unavailable"),
  );
  w.tellimoroDesktop = { invoke };
  return invoke;
}

function mobile(plugin: Record<string, (o?: unknown) => Promise<unknown>> = {}) {
  g.Capacitor = { isNativePlatform: () => true, Plugins: { ZembroNative: plugin } };
}

afterEach(() => {
  delete w.tellimoroDesktop;
  delete g.Capacitor;
  resetAbilitiesForTests();
  vi.restoreAllMocks();
});

describe("host detection", () => {
  it("tells the four hosts apart", () => {
    expect(hostKind()).toBe("web");
    expect(isNativeShell()).toBe(false);

    w.tellimoroDesktop = { invoke: "not a function" };
    expect(desktopBridge()).toBeUndefined();
    desktop({});
    expect(isDesktopShell()).toBe(true);
    expect(hostKind()).toBe("desktop");
    delete w.tellimoroDesktop;

    g.Capacitor = { isNativePlatform: () => false };
    expect(isMobileShell()).toBe(false);
    g.Capacitor = { isNativePlatform: () => { throw new Error("x"); } };
    expect(isMobileShell()).toBe(false);
    mobile();
    expect(hostKind()).toBe("mobile");
    delete g.Capacitor;

    vi.spyOn(window, "matchMedia").mockImplementation(
      (q: string) => ({ matches: q === "(display-mode: standalone)" }) as MediaQueryList,
    );
    expect(isInstalledApp()).toBe(true);
    expect(hostKind()).toBe("installed");
  });

  it("counts either shell as an installed app, and a browser only when it shows the page stand-alone", () => {
    expect(isInstalledApp()).toBe(false);
    desktop({});
    expect([isInstalledApp(), hostKind()]).toEqual([true, "desktop"]);
    delete w.tellimoroDesktop;
    mobile();
    expect([isInstalledApp(), hostKind()]).toEqual([true, "mobile"]);
    delete g.Capacitor;
    (window.navigator as unknown as Record<string, unknown>).standalone = true;
    try {
      expect([isInstalledApp(), hostKind()]).toEqual([true, "installed"]);
    } finally {
      delete (window.navigator as unknown as Record<string, unknown>).standalone;
    }
  });

  it("builds outside links on the site address in a shell and on the page's origin elsewhere", () => {
    expect(siteOrigin()).toBe(window.location.origin);
    desktop({});
    expect(siteOrigin()).toBe(SITE_URL.replace(/\/+$/, ""));
    expect(siteOrigin().endsWith("/")).toBe(false);
  });
});

describe("desktop commands", () => {
  it("reject with unsupported without the shell", async () => {
    await expect(invokeDesktop("app_info")).rejects.toBe("unsupported");
    await expect(getAppInfo()).rejects.toBe("unsupported");
  });

  it("pass the name and arguments to the bridge and its answer or token back", async () => {
    const invoke = desktop({ app_info: { name: "0.2.0", code: 486179, platform: "linux" } });
    await expect(getAppInfo()).resolves.toEqual({ name: "0.2.0", code: 486179, platform: "linux" });
    await expect(invokeDesktop("open_external", { url: "x" })).rejects.toBe("unavailable");
    expect(invoke).toHaveBeenLastCalledWith("open_external", { url: "x" });
  });
});

describe("abilities", () => {
  it("without a shell: level 0 and nothing on offer", async () => {
    const a = await getAbilities();
    expect([a.level, [...a.list], a.installer]).toEqual([0, [], ""]);
    expect(await hasAbility("print")).toBe(false);
  });

  it("desktop: the command's record, asked once per page; a failure gives level 0", async () => {
    const invoke = desktop({ abilities: { level: 1, list: ["ota", "open-external", "network-printer", "system-printer"] } });
    const a = await getAbilities();
    expect([a.level, [...a.list], a.installer]).toEqual([1, ["ota", "open-external", "network-printer", "system-printer"], ""]);
    await getAbilities();
    expect(await hasAbility("network-printer")).toBe(true);
    expect(invoke).toHaveBeenCalledTimes(1);

    resetAbilitiesForTests();
    desktop({});
    expect((await getAbilities()).level).toBe(0);
  });

  it("mobile: the plugin's record with its installer text; the fall-back when it fails", async () => {
    mobile({ abilities: () => Promise.resolve({ level: 3, list: ["save-file", "biometric"], installer: "store" }) });
    let a = await getAbilities();
    expect([a.level, [...a.list], a.installer]).toEqual([3, ["save-file", "biometric"], "store"]);

    resetAbilitiesForTests();
    mobile({ abilities: () => Promise.resolve({ level: 2, list: ["print"], installer: 7 }) });
    expect((await getAbilities()).installer).toBe("");

    resetAbilitiesForTests();
    mobile({ abilities: () => Promise.reject(new Error("no plugin")) });
    a = await getAbilities();
    expect([a.level, [...a.list], a.installer]).toEqual([1, ["print", "contacts", "speech", "window-color"], ""]);
  });
});
