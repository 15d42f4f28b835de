// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { resetAbilitiesForTests } from "./abilities";
import { LAUNCH_LINK_KEY, pathForLink, resetDeepLinksForTests, startDeepLinks, openFromNotification } from "./deep-links";
import { notificationPermission, registerPush, scheduleNotifications } from "./notifications";
import { announceShareTargets, shareFile, shareFileName, takeSharedItem } from "./share";
import { backButtonStep, resetSystemKeysForTests, watchKeyboard } from "./system-keys";
import { installFakeRuntime, removeFakeRuntime } from "./testing/fake-runtime";

const assign = vi.fn();

beforeEach(() => {
  resetAbilitiesForTests();
  resetDeepLinksForTests();
  resetSystemKeysForTests();
  sessionStorage.clear();
  document.body.innerHTML = "";
  history.replaceState(null, "", "/app");
  assign.mockReset();
  vi.spyOn(window.location, "assign").mockImplementation(assign);
});

afterEach(() => {
  removeFakeRuntime();
  vi.restoreAllMocks();
});

describe("pathForLink", () => {
  it.each([
    ["tellimoro://open", "/app"],
    ["  TELLIMORO://OPEN/  ", "/app"],
    ["tellimoro://open/sales/5f0c?tab=lines#pay", "/sales/5f0c?tab=lines#pay"],
    ["https://tellimoro.com/", "/app"],
    ["https://WWW.Tellimoro.com/customers/12?x=1", "/customers/12?x=1"],
    ["https://tellimoro.com/statement/abc", "/statement/abc"],
    ["https://tellimoro.com/stocks", null],
    ["https://tellimoro.com/admin", null],
    ["tellimoro://open/app/../admin", null],
    ["tellimoro://open/app//evil", null],
    ["tellimoro://open/app/%2e%2e/admin", null],
    ["tellimoro://open/app/%2E%2e/%2e%2E/admin", null],
    ["tellimoro://open/app%2f%2fevil.example", null],
    ["tellimoro://open/app/%5c%5cevil.example", null],
    ["tellimoro://open/app/%zz", null],
    ["https://tellimoro.com/app/%2e%2e/admin", null],
    ["http://tellimoro.com/app", null],
    ["https://evil.example/app", null],
    ["https://tellimoro.com.evil.example/app", null],
    ["https://shop.tellimoro.com/app", null],
    ["not a link", null],
  ])("%s → %s", (link, path) => {
    expect(pathForLink(link)).toBe(path);
  });
});

describe("back button", () => {
  it("closes an open sheet, then follows the back arrow, then opens Today, then minimises", () => {
    const runtime = installFakeRuntime({ App: { minimizeApp: () => undefined } });
    document.body.innerHTML = `<div role="dialog" data-state="open"></div><a data-back-arrow href="/more">back</a>
      <nav data-tab-bar><a href="/app">Today</a><a href="/customers">Customers</a></nav>`;
    const escapes: string[] = [];
    document.addEventListener("keydown", (e) => escapes.push(e.key));
    const clicked: string[] = [];
    document.addEventListener("click", (e) => {
      e.preventDefault();
      clicked.push((e.target as HTMLAnchorElement).getAttribute("href")!);
    });
    expect(backButtonStep()).toBe("escape");
    expect(escapes).toEqual(["Escape"]);

    document.querySelector("[role=dialog]")!.remove();
    expect(backButtonStep()).toBe("back-arrow");
    document.querySelector("[data-back-arrow]")!.remove();
    history.replaceState(null, "", "/customers/");
    expect(backButtonStep()).toBe("today");
    expect(clicked).toEqual(["/more", "/app"]);

    history.replaceState(null, "", "/app/");
    expect(backButtonStep()).toBe("minimise");
    expect(runtime.calls.map((c) => c.op)).toContain("minimizeApp");
  });

  it("minimises on a page without tabs, arrow or sheet", () => {
    const runtime = installFakeRuntime({ App: { minimizeApp: () => undefined } });
    history.replaceState(null, "", "/customers");
    expect(backButtonStep()).toBe("minimise");
    expect(runtime.calls).toHaveLength(1);
  });
});

it("marks the page while the keyboard takes more than 150 px", () => {
  const root = document.documentElement;
  const resize = (h: number) => {
    Object.defineProperty(window, "innerHeight", { value: h, configurable: true });
    window.dispatchEvent(new Event("resize"));
  };
  resize(800);
  watchKeyboard();
  resize(640);
  expect(root.classList.contains("keyboard-open")).toBe(true);
  resize(660);
  expect(root.classList.contains("keyboard-open")).toBe(false);
  resize(800);
  expect(root.classList.contains("keyboard-open")).toBe(false);
});

describe("deep links", () => {
  it("follows the launch link once per tab and links opened later, refusing bad ones", async () => {
    const runtime = installFakeRuntime({ App: { getLaunchUrl: () => ({ url: "tellimoro://open/sales/9" }) } });
    await startDeepLinks();
    expect(assign).toHaveBeenCalledWith("/sales/9");
    expect(sessionStorage.getItem(LAUNCH_LINK_KEY)).toBe("tellimoro://open/sales/9");
    runtime.fire("App", "appUrlOpen", { url: "https://tellimoro.com/customers" });
    runtime.fire("App", "appUrlOpen", { url: "tellimoro://open/%2e%2e/admin" });
    runtime.fire("App", "appUrlOpen", { url: "tellimoro://open/app" }); // the page already shown
    expect(assign.mock.calls).toEqual([["/sales/9"], ["/customers"]]);

    // The page loaded again in the same tab: the launch link is not followed a second time.
    resetDeepLinksForTests();
    assign.mockReset();
    await startDeepLinks();
    expect(assign).not.toHaveBeenCalled();
  });

  it("opens the page a tapped notification names, only with the ability", async () => {
    const runtime = installFakeRuntime({ LocalNotifications: {} });
    await openFromNotification(() => Promise.resolve(true));
    runtime.fire("LocalNotifications", "localNotificationActionPerformed", { notification: { extra: { open: "/more/reminders" } } });
    runtime.fire("LocalNotifications", "localNotificationActionPerformed", { notification: { extra: { open: "/../admin" } } });
    expect(assign.mock.calls).toEqual([["/more/reminders"]]);

    resetDeepLinksForTests();
    const without = installFakeRuntime({ LocalNotifications: {} });
    await openFromNotification(() => Promise.resolve(false));
    expect(without.listening("LocalNotifications", "localNotificationActionPerformed")).toBe(0);
  });
});

describe("notifications", () => {
  it("schedules nothing and shows no prompt before the user has allowed them; push asks", async () => {
    const runtime = installFakeRuntime(
      {
        LocalNotifications: { checkPermissions: () => ({ display: "prompt" }), requestPermissions: () => ({ display: "granted" }), schedule: () => undefined },
        PushNotifications: { checkPermissions: () => ({ receive: "prompt" }), requestPermissions: () => ({ receive: "granted" }), register: () => undefined },
      },
      ["notifications", "push"],
    );
    expect(await scheduleNotifications([{ id: 1, title: "Debts", body: "2 customers" }])).toBe(false);
    expect(runtime.calls.map((c) => c.op)).toEqual(["checkPermissions"]);

    const token = registerPush();
    await vi.waitFor(() => expect(runtime.calls.some((c) => c.op === "register")).toBe(true));
    runtime.fire("PushNotifications", "registration", { value: "push-token-1" });
    expect(await token).toBe("push-token-1");
    expect(runtime.calls.filter((c) => c.plugin === "PushNotifications").map((c) => c.op)).toEqual(["checkPermissions", "requestPermissions", "register"]);
  });

  it("schedules with the channel, time and page once allowed; nothing without the ability", async () => {
    const runtime = installFakeRuntime({ LocalNotifications: { checkPermissions: () => ({ display: "granted" }), schedule: () => undefined } }, ["notifications"]);
    expect(await scheduleNotifications([{ id: 7, title: "T", body: "B", channel: "debt-reminders", at: 1_000, open: "/more/reminders" }])).toBe(true);
    expect(runtime.calls.at(-1)!.options).toEqual({
      notifications: [{ id: 7, title: "T", body: "B", channelId: "debt-reminders", schedule: { at: new Date(1_000), allowWhileIdle: true, exact: false }, extra: { open: "/more/reminders" } }],
    });
    resetAbilitiesForTests();
    installFakeRuntime({ LocalNotifications: { checkPermissions: () => ({ display: "granted" }) } }, []);
    expect(await notificationPermission(true)).toBe(false);
  });
});

describe("sharing", () => {
  it.each([
    ["INV-AB0001.png", "INV-AB0001.png"],
    ["../../databases/x.png", "x.png"],
    ["..\\..\\x.png", "x.png"],
    ["..", "file"],
    ["a/b\\c:d.png", "cd.png"],
  ])("writes %s under the share folder as %s", (name, safe) => {
    expect(shareFileName(name)).toBe(safe);
  });

  it("shares through the sheet, reads a cancel as cancelled and passes other failures on", async () => {
    let fail: unknown = null;
    const runtime = installFakeRuntime({
      Filesystem: { writeFile: () => ({ uri: "file:///cache/share/r.png" }) },
      Share: {
        share: () => {
          if (fail) throw fail;
        },
      },
    });
    const blob = new Blob(["png"], { type: "image/png" });
    expect(await shareFile(blob, "../r.png", "Receipt")).toBe("shared");
    expect(runtime.calls[0].options).toMatchObject({ path: "share/r.png", directory: "CACHE", recursive: true, data: btoa("png") });
    expect(runtime.calls[1].options).toEqual({ title: "Receipt", files: ["file:///cache/share/r.png"], dialogTitle: "Receipt" });
    fail = new Error("Share Canceled");
    expect(await shareFile(blob, "r.png", "Receipt")).toBe("cancelled");
    fail = new Error("No app can open this");
    await expect(shareFile(blob, "r.png", "Receipt")).rejects.toThrow("No app can open this");
    removeFakeRuntime();
    await expect(shareFile(blob, "r.png", "Receipt")).rejects.toThrow("Not in the store app");
  });

  it("takes nothing and announces nothing without the share-target ability", async () => {
    const runtime = installFakeRuntime({ ZembroNative: { takeShared: () => ({ kind: "text", text: "M-PESA" }), setShareTargets: () => undefined } }, []);
    expect(await takeSharedItem()).toBeNull();
    await announceShareTargets({ text: false, image: true });
    expect(runtime.calls).toEqual([]);
  });
});
