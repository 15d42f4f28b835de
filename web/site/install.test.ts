// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from "vitest";
import { installPromptState, listenForInstall, onInstallPromptChange, promptInstall, resetInstallForTests } from "./install";

function offer(outcome: "accepted" | "dismissed" | "throws") {
  const event = new Event("beforeinstallprompt", { cancelable: true }) as Event & Record<string, unknown>;
  event.prompt = outcome === "throws" ? () => Promise.reject(new Error("no")) : vi.fn();
  event.userChoice = Promise.resolve({ outcome: outcome === "throws" ? "dismissed" : outcome });
  window.dispatchEvent(event);
  return event;
}

describe("install prompt", () => {
  beforeEach(() => {
    resetInstallForTests();
    listenForInstall();
    listenForInstall();
  });

  it("keeps the browser's offer and cancels its own prompt", async () => {
    const seen = vi.fn();
    const stop = onInstallPromptChange(seen);
    const event = offer("accepted");
    expect(event.defaultPrevented).toBe(true);
    expect(installPromptState()).toBe("ready");
    expect(seen).toHaveBeenCalledTimes(1); // listening twice still hears each event once
    expect(await promptInstall()).toBe(true);
    expect(installPromptState()).toBe("unavailable");
    expect(await promptInstall()).toBe(false);
    stop();
  });

  it.each(["dismissed", "throws"] as const)("answers false when the dialog %s, and the offer is gone", async (outcome) => {
    offer(outcome);
    expect(await promptInstall()).toBe(false);
    expect(installPromptState()).toBe("unavailable");
  });

  it("stays installed after installation even when offered again", () => {
    offer("accepted");
    window.dispatchEvent(new Event("appinstalled"));
    expect(installPromptState()).toBe("installed");
    offer("accepted");
    expect(installPromptState()).toBe("installed");
  });
});
