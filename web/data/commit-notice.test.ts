import Dexie from "dexie";
import { beforeEach, describe, expect, it } from "vitest";
import { committed } from "./commit-notice";
import { currentDb } from "./db";
import { resetDataForTests } from "./testing/reset";

beforeEach(resetDataForTests);

const settled = (p: Promise<void> | undefined) =>
  p === undefined ? Promise.resolve("unseen") : Promise.race([p.then(() => "committed"), new Promise((r) => setTimeout(() => r("pending"), 50))]);

describe("commit notice", () => {
  it("settles once the writes are stored, and never for a write rolled back", async () => {
    const db = currentDb();
    let kept: Promise<void> | undefined;
    await db.transaction("rw", db.meta, async () => {
      kept = committed(Dexie.currentTransaction!.idbtrans);
      await db.meta.put({ key: "k", value: 1 });
    });
    expect(await settled(kept)).toBe("committed");

    let dropped: Promise<void> | undefined;
    await expect(
      db.transaction("rw", db.meta, async () => {
        dropped = committed(Dexie.currentTransaction!.idbtrans);
        await db.meta.put({ key: "k", value: 2 });
        throw new Error("no");
      }),
    ).rejects.toThrow("no");
    expect(await settled(dropped)).toBe("pending");
    expect((await db.meta.get("k"))?.value).toBe(1);
  });
});
