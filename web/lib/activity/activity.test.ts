import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb, setMeta } from "../../data/db";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { writeContext, writeTransaction } from "../../data/writer";
import { setLanguage } from "../i18n";
import { logActivity, summaryMoney, translateForLog } from "./index";

beforeEach(async () => {
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "biz");
  await setMeta("user_name", "Juma");
});

describe("activity entries", () => {
  it("are written with the change, in the language of the phone that wrote them", async () => {
    setLanguage("sw");
    const ctx = await writeContext();
    const entry = await writeTransaction(() =>
      logActivity(ctx, { action: "sale_void", target_type: "sale", target_id: "s1", summary: translateForLog("otLogSaleVoid", { number: "INV-AB0001", amount: "KES 200" }) }),
    );
    setLanguage("en");
    expect(await currentDb().activity_log.toArray()).toEqual([
      {
        id: entry.id, business_id: "biz", created_at: ctx.now, updated_at: ctx.now, deleted_at: null,
        action: "sale_void", target_type: "sale", target_id: "s1", summary: "Mauzo INV-AB0001 yameghairiwa (KES 200)", details: {},
        at: ctx.now, created_by: "Juma",
      },
    ]);
    expect(await currentDb().outbox.toArray()).toEqual([expect.objectContaining({ table: "activity_log", record_id: entry.id })]);
    expect(translateForLog("otLogSaleVoid", { number: "INV-AB0001", amount: "KES 200" })).toBe("Sale INV-AB0001 cancelled (KES 200)");
  });

  it("leave nothing behind when the change fails", async () => {
    const ctx = await writeContext();
    await expect(
      writeTransaction(async () => {
        await logActivity(ctx, { action: "refund", target_type: "return", target_id: "r1", summary: "x" });
        throw new Error("the change failed");
      }),
    ).rejects.toThrow("the change failed");
    expect(await currentDb().activity_log.count()).toBe(0);
    expect(await currentDb().outbox.count()).toBe(0);
  });

  it("write amounts in the business's currency, whatever country the phone is set to", async () => {
    await currentDb().businesses.put({ id: "biz", business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: "Duka", currency: "UGX" } as never);
    expect((await summaryMoney())(1200)).toBe("UGX 1,200");
  });
});
