// The pending code waits on the device until the backend answers a claim for it.
import { beforeEach, describe, expect, it } from "vitest";
import { setUserFromSession } from "../../data/account/session";
import { setMeta } from "../../data/db";
import { getPendingCode, savePendingCode } from "../../lib/setup/codes";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { claimPendingCode } from "./pending";

const signIn = () => setUserFromSession({ user: { id: "owner-1", email: "", is_anonymous: true } } as never);

beforeEach(async () => {
  await resetDataForTests();
  installMemoryStorage();
  signIn();
  savePendingCode("wanj-01");
});

describe("claimPendingCode", () => {
  it("keeps the code when the claim could not be made, and claims it on a later run", async () => {
    await expect(claimPendingCode(() => Promise.reject(new Error("Failed to fetch")))).rejects.toThrow();
    expect(getPendingCode()).toBe("WANJ01");
    const claimed: string[] = [];
    expect(await claimPendingCode(async (code) => (claimed.push(code), "claimed"))).toBe("WANJ01");
    expect(claimed).toEqual(["WANJ01"]);
    expect(getPendingCode()).toBeNull();
  });

  it.each(["not_found", "already_claimed", "own_code", "paused"])("drops the code on the definite answer %s", async (answer) => {
    expect(await claimPendingCode(async () => answer)).toBeNull();
    expect(getPendingCode()).toBeNull();
  });

  it.each([
    ["a helper's device", async () => setMeta("role", "helper")],
    ["no session", async () => setUserFromSession(null)],
  ])("claims nothing on %s and keeps the code", async (_, arrange) => {
    await arrange();
    let asked = false;
    expect(await claimPendingCode(async () => ((asked = true), "claimed"))).toBeNull();
    expect(asked).toBe(false);
    expect(getPendingCode()).toBe("WANJ01");
  });

  it("makes one claim at a time", async () => {
    let finish: (answer: string) => void = () => {};
    const asked = new Promise<void>((sent) => {
      void claimPendingCode(() => (sent(), new Promise((resolve) => (finish = resolve))));
    });
    const first = claimPendingCode(async () => "claimed");
    expect(await first).toBeNull();
    await asked;
    finish("own_code");
    await new Promise((r) => setTimeout(r, 0));
    expect(getPendingCode()).toBeNull();
  });
});
