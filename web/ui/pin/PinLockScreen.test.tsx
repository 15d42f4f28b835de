// @vitest-environment happy-dom
// The lock screen's fingerprint path: the phone's prompt opens at once when fingerprint unlock
// is on and ready, an accepted finger unlocks, a cancelled one leaves the PIN pad and the
// button to ask again; without it nothing fingerprint-related shows.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { lockedNow, resetPinLockForTests, setBiometricUnlock, setPin, startPinLock } from "../../data/pin";
import { resetDataForTests } from "../../data/testing/reset";
import { resetAbilitiesForTests } from "../../native/abilities";
import { PinLockScreen } from "./PinLockScreen";

// The mobile shell is a program of its own; here it is what it answers.
function mobileShell(confirm: () => unknown): unknown[] {
  const prompts: unknown[] = [];
  (globalThis as { Capacitor?: unknown }).Capacitor = {
    isNativePlatform: () => true,
    Plugins: {
      ZembroNative: {
        abilities: async () => ({ level: 2, list: ["biometric"] }),
        biometricStatus: async () => ({ ready: true }),
        biometricConfirm: async (options: unknown) => {
          prompts.push(options);
          return confirm();
        },
      },
    },
  };
  resetAbilitiesForTests();
  return prompts;
}

const settle = () => act(() => new Promise((r) => setTimeout(r, 50)));

beforeEach(async () => {
  await resetDataForTests();
  resetPinLockForTests();
  localStorage.setItem("pembrix.language", "en");
  await setPin("2580");
});

afterEach(() => {
  cleanup();
  delete (globalThis as { Capacitor?: unknown }).Capacitor;
  resetAbilitiesForTests();
});

describe("PinLockScreen with fingerprint unlock", () => {
  it("opens the phone's prompt at once and unlocks on an accepted finger", async () => {
    await setBiometricUnlock(true);
    await startPinLock();
    const prompts = mobileShell(() => ({ ok: true }));
    render(<PinLockScreen />);
    await settle();
    expect(prompts).toEqual([{ title: "Unlock Tellimoro", cancel: "Use PIN" }]);
    expect(lockedNow()).toBe(false);
  });

  it("stays on the PIN pad when the prompt is cancelled, and asks again from its button", async () => {
    await setBiometricUnlock(true);
    await startPinLock();
    let answer: unknown = { ok: false, reason: "cancelled" };
    const prompts = mobileShell(() => answer);
    render(<PinLockScreen />);
    await settle();
    expect(lockedNow()).toBe(true);
    expect(screen.getByRole("heading", { name: "Enter your PIN" })).toBeTruthy();
    answer = { ok: true };
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: /Fingerprint or face unlock/ }));
    });
    await settle();
    expect(prompts).toHaveLength(2);
    expect(lockedNow()).toBe(false);
  });

  it("shows nothing of it when it is off, even on a phone that has it", async () => {
    await startPinLock();
    const prompts = mobileShell(() => ({ ok: true }));
    render(<PinLockScreen />);
    await settle();
    expect(prompts).toEqual([]);
    expect(screen.queryByRole("button", { name: /Fingerprint or face unlock/ })).toBeNull();
    expect(lockedNow()).toBe(true);
  });
});
