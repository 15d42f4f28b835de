import { pbkdf2Sync } from "node:crypto";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { currentDb, getMeta, setMeta, shopDb, SHOPS_KEY } from "./db";
import {
  checkPin,
  clearPin,
  hashPin,
  isValidPin,
  lockedNow,
  makePinRecord,
  onVisibilityChange,
  pinWaitUntil,
  RELOCK_AFTER_MS,
  resetPinLockForTests,
  biometricReady,
  fingerprintConfirm,
  fingerprintStatus,
  setBiometricUnlock,
  removePin,
  setPin,
  startPinLock,
  tryPin,
  unlockWithBiometric,
  unlockWithPin,
  waitAfter,
  type PinRecord,
} from "./pin";
import { resetAbilitiesForTests } from "../native/abilities";
import { installMemoryStorage } from "./testing/memory-storage";
import { resetDataForTests } from "./testing/reset";
import { resetViewSessionForTests } from "./view-session";

beforeEach(async () => {
  await resetDataForTests();
  resetPinLockForTests();
});

describe("PIN record", () => {
  it("is a salted PBKDF2-SHA-256 hash with 100,000 rounds, never the PIN", async () => {
    const record = await makePinRecord("0427");
    expect(Object.keys(record).sort()).toEqual(["hash", "salt"]);
    expect([record.salt.length, record.hash.length]).toEqual([24, 44]);
    const salt = Buffer.from(record.salt, "base64");
    expect(record.hash).toBe(pbkdf2Sync("0427", salt, 100_000, 32, "sha256").toString("base64"));
    expect(JSON.stringify(record)).not.toContain("0427");
    const other = await makePinRecord("0427");
    expect(other.salt).not.toBe(record.salt);
    expect(other.hash).not.toBe(record.hash);
    expect(await checkPin("0427", record)).toBe(true);
    expect(await checkPin("0428", record)).toBe(false);
    // The stored salt is what counts, not a fresh one.
    expect(await hashPin("0427", new Uint8Array(16))).not.toBe(record.hash);
  });

  it.each([
    ["1234", true],
    ["0000", true],
    ["123", false],
    ["12345", false],
    ["12a4", false],
    ["١٢٣٤", false],
    [" 123", false],
  ])("isValidPin(%j) is %s", (text, ok) => expect(isValidPin(text)).toBe(ok));
});

describe("lock state", () => {
  it("a device without a PIN starts unlocked and any PIN unlocks", async () => {
    await startPinLock();
    expect(lockedNow()).toBe(false);
    expect(await unlockWithPin("9999")).toBe(true);
  });

  it("starts locked with a PIN; setting one does not lock at once; the right PIN unlocks", async () => {
    await startPinLock();
    await setPin("2580");
    expect(lockedNow()).toBe(false);
    resetPinLockForTests();
    await startPinLock();
    expect(lockedNow()).toBe(true);
    expect(await unlockWithPin("2581")).toBe(false);
    expect(lockedNow()).toBe(true);
    expect(await unlockWithPin("2580")).toBe(true);
    expect(lockedNow()).toBe(false);
  });

  it("relocks only after more than five minutes hidden", async () => {
    await setPin("2580");
    await startPinLock();
    await unlockWithPin("2580");
    await onVisibilityChange(true, 1_000);
    await onVisibilityChange(false, 1_000 + RELOCK_AFTER_MS);
    expect(lockedNow()).toBe(false);
    await onVisibilityChange(true, 2_000_000);
    await onVisibilityChange(false, 2_000_000 + RELOCK_AFTER_MS + 1);
    expect(lockedNow()).toBe(true);
  });

  it("a PIN set in one shop locks every shop of the device; removing it turns fingerprint unlock off too", async () => {
    await setMeta("business_id", "b1");
    installMemoryStorage().local.setItem(SHOPS_KEY, JSON.stringify(["tellimoro-shop-b2"]));
    const other = shopDb("tellimoro-shop-b2");
    await setMeta("business_id", "b2", other);
    await setPin("1111");
    await setBiometricUnlock(true);
    expect((await getMeta("pin", other)) as object).toEqual(await getMeta("pin"));
    expect(await getMeta("biometric_unlock", other)).toBe(true);
    await clearPin();
    expect(lockedNow()).toBe(false);
    for (const db of [currentDb(), other]) {
      expect(await getMeta("pin", db)).toBeUndefined();
      expect(await getMeta("biometric_unlock", db)).toBeUndefined();
    }
  });
});

describe("viewing copy", () => {
  it("opens without the lock even when its database holds a PIN", async () => {
    const started = Date.now() - 1000;
    installMemoryStorage().session.setItem(
      "tellimoro.view-as",
      JSON.stringify({ db: `tellimoro-view-${started}`, user_id: "u", business_id: "b", started_at: started }),
    );
    resetViewSessionForTests();
    await setMeta("pin", await makePinRecord("1234"));
    await startPinLock();
    expect(lockedNow()).toBe(false);
    installMemoryStorage();
    resetViewSessionForTests();
  });
});

describe("wrong tries", () => {
  it("the wait grows after five wrong PINs and is kept across a reload; the right PIN clears it", async () => {
    expect([1, 4, 5, 6, 7, 30].map(waitAfter)).toEqual([0, 0, 30_000, 60_000, 120_000, 3_600_000]);
    await setPin("1234");
    await startPinLock();
    const t0 = 1_000_000;
    for (let i = 0; i < 4; i++) expect(await tryPin("0000", t0)).toBe("wrong");
    expect(await pinWaitUntil(t0)).toBe(0);
    expect(await tryPin("0000", t0)).toBe("wrong");
    expect(await pinWaitUntil(t0)).toBe(t0 + 30_000);
    // Even the right PIN is not checked during the wait.
    expect(await tryPin("1234", t0 + 29_999)).toBe("wait");
    expect(lockedNow()).toBe(true);
    resetPinLockForTests();
    await startPinLock();
    expect(await pinWaitUntil(t0 + 1)).toBe(t0 + 30_000);
    expect(await tryPin("0000", t0 + 30_000)).toBe("wrong");
    expect(await pinWaitUntil(t0 + 30_000)).toBe(t0 + 90_000);
    expect(await tryPin("1234", t0 + 90_000)).toBe("ok");
    expect(await getMeta("pin_tries")).toBeUndefined();
  });

  it("never waits longer than its own wait, whichever way the clock moves", async () => {
    const DAY = 86_400_000;
    const cases: { fails: number; moved: number; wait: number }[] = [
      { fails: 5, moved: -DAY, wait: 30_000 },
      { fails: 5, moved: -365 * DAY, wait: 30_000 },
      { fails: 30, moved: -365 * DAY, wait: 3_600_000 },
      { fails: 5, moved: DAY, wait: 0 },
    ];
    for (const c of cases) {
      await setPin("1234");
      const t0 = 10_000_000_000;
      await setMeta("pin_tries", { fails: c.fails - 1, until: 0 });
      expect(await tryPin("0000", t0)).toBe("wrong");
      const now = t0 + c.moved;
      expect(await pinWaitUntil(now), JSON.stringify(c)).toBe(c.wait ? now + c.wait : 0);
      // The wait stays where it was put while the clock goes on from there.
      expect(await pinWaitUntil(now + 1)).toBe(c.wait ? now + c.wait : 0);
      if (c.wait) expect(await tryPin("1234", now + c.wait - 1)).toBe("wait");
      // The count goes on: the next wrong PIN waits longer.
      expect(await tryPin("0000", now + c.wait)).toBe("wrong");
      expect(await pinWaitUntil(now + c.wait)).toBe(now + c.wait + waitAfter(c.fails + 1));
      expect(await tryPin("1234", now + c.wait + waitAfter(c.fails + 1))).toBe("ok");
    }
  });

  it("counts every wrong PIN of a burst tried at once, and a try made in another tab", async () => {
    await setPin("1234");
    const t0 = 2_000_000;
    const results = await Promise.all(Array.from({ length: 20 }, () => tryPin("0000", t0)));
    // Five are checked and counted; from then on each waits unchecked.
    expect(results.filter((r) => r === "wrong")).toHaveLength(5);
    expect(results.filter((r) => r === "wait")).toHaveLength(15);
    expect(await getMeta("pin_tries")).toEqual({ fails: 5, until: t0 + 30_000 });

    // Another page of the device has its own module state and its own database connection.
    await setPin("5678", "1234", t0 + 30_000);
    vi.resetModules();
    const otherTab = await import("./pin");
    const t1 = t0 + 30_000;
    expect(await Promise.all([tryPin("0000", t1), otherTab.tryPin("0000", t1), tryPin("1111", t1), otherTab.tryPin("2222", t1)])).toEqual(["wrong", "wrong", "wrong", "wrong"]);
    expect(await getMeta("pin_tries")).toEqual({ fails: 4, until: 0 });
  });

  it("are kept for a shop database made later, so a new shop does not start the count again", async () => {
    await setMeta("business_id", "b1");
    await setPin("1234");
    await tryPin("0000", 5_000);
    const { prepareShopDb } = await import("./scheduler/shops");
    const later = await prepareShopDb("b9", "owner");
    expect(await getMeta("pin_tries", later)).toEqual({ fails: 1, until: 0 });
  });
});

describe("changing or removing the PIN", () => {
  it("asks for the current PIN, counting a wrong one like a try at the lock", async () => {
    await setPin("2580");
    const t0 = 3_000_000;
    expect(await setPin("1111", "", t0)).toBe("wrong");
    expect(await setPin("1111", "0000", t0)).toBe("wrong");
    expect(await removePin("0001", t0)).toBe("wrong");
    expect(await getMeta("pin_tries")).toEqual({ fails: 3, until: 0 });
    for (let i = 0; i < 2; i++) await setPin("1111", "9999", t0);
    // The wait holds for the settings screen too, even for the right PIN.
    expect(await setPin("1111", "2580", t0 + 1)).toBe("wait");
    expect(await removePin("2580", t0 + 1)).toBe("wait");
    expect(await checkPin("2580", (await getMeta("pin")) as PinRecord)).toBe(true);

    expect(await setPin("1111", "2580", t0 + 30_000)).toBe("ok");
    expect(await getMeta("pin_tries")).toBeUndefined();
    expect(await removePin("2580", t0 + 30_000)).toBe("wrong");
    expect(await removePin("1111", t0 + 30_000)).toBe("ok");
    expect(await getMeta("pin")).toBeUndefined();
    // With no PIN set, choosing one asks for nothing.
    expect(await setPin("4321")).toBe("ok");
  });
});

// The mobile shell is a program of its own; its plugin is stood in for by what it answers.
function mobileShell(answers: { list?: string[]; status?: unknown; confirm?: unknown; throws?: boolean }): string[] {
  const asked: string[] = [];
  const answer = (value: unknown) => (answers.throws ? Promise.reject(new Error("plugin gone")) : Promise.resolve(value));
  (globalThis as { Capacitor?: unknown }).Capacitor = {
    isNativePlatform: () => true,
    Plugins: {
      ZembroNative: {
        abilities: () => Promise.resolve({ level: 2, list: answers.list ?? ["biometric"] }),
        biometricStatus: () => answer(answers.status),
        biometricConfirm: (o: unknown) => {
          asked.push(JSON.stringify(o));
          return answer(answers.confirm);
        },
      },
    },
  };
  resetAbilitiesForTests();
  return asked;
}

describe("fingerprint unlock", () => {
  beforeEach(() => () => {
    delete (globalThis as { Capacitor?: unknown }).Capacitor;
    resetAbilitiesForTests();
  });

  it.each([
    ["no biometric ability", { list: ["print"], status: { ready: true } }, "unavailable"],
    ["ready", { status: { ready: true } }, "ready"],
    ["nothing enrolled", { status: { ready: false, reason: "none_enrolled" } }, "none_enrolled"],
    ["another reason", { status: { ready: false, reason: "locked_out" } }, "unavailable"],
    ["a failing plugin", { throws: true }, "unavailable"],
  ])("status with %s is %s", async (_name, answers, status) => {
    mobileShell(answers);
    expect(await fingerprintStatus()).toBe(status);
  });

  it("is unavailable outside the mobile shell, so the desktop never offers it", async () => {
    resetAbilitiesForTests();
    expect(await fingerprintStatus()).toBe("unavailable");
  });

  it("unlocks only when switched on, ready and confirmed", async () => {
    await setPin("2580");
    await startPinLock();
    expect(lockedNow()).toBe(true);
    const asked = mobileShell({ status: { ready: true }, confirm: { ok: false, reason: "cancelled" } });
    // Off: the prompt is never opened.
    expect(await unlockWithBiometric("Unlock Tellimoro", "Use PIN")).toBe(false);
    expect(asked).toEqual([]);
    await setBiometricUnlock(true);
    expect(await biometricReady()).toBe(true);
    expect(await fingerprintConfirm("Unlock Tellimoro", "Use PIN")).toBe("cancelled");
    expect(await unlockWithBiometric("Unlock Tellimoro", "Use PIN")).toBe(false);
    expect(lockedNow()).toBe(true);
    mobileShell({ status: { ready: true }, confirm: { ok: true } });
    expect(await unlockWithBiometric("Unlock Tellimoro", "Use PIN")).toBe(true);
    expect(lockedNow()).toBe(false);
    expect(asked[0]).toBe(JSON.stringify({ title: "Unlock Tellimoro", cancel: "Use PIN" }));
    mobileShell({ status: { ready: false, reason: "none_enrolled" }, confirm: { ok: true } });
    expect(await biometricReady()).toBe(false);
    mobileShell({ throws: true });
    expect(await fingerprintConfirm("t", "c")).toBe("error");
    mobileShell({ confirm: {} });
    expect(await fingerprintConfirm("t", "c")).toBe("error");
  });
});
