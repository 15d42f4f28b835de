import { beforeEach, describe, expect, it } from "vitest";
import { currentDb, getMeta, setMeta } from "../../data/db";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { translate } from "../i18n";
import { ETIMS_GAVE_UP_KEY, etimsStateText, queueEtims, readEtimsQueue, saleEtimsState, sendQueuedEtims, validKraPin } from ".";

const t = (key: string, vars?: Record<string, string | number>) => translate("en", key, vars);

beforeEach(async () => {
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "biz");
});

const sale = (id: string, name: string) => ({ id, business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, kind: "sale", status: "open", items: [{ product_id: null, name, unit: "pc", factor: 1, qty: 1, price: 500, line_total: 500 }], total: 500, sold_at: 1 });

describe("the queue", () => {
  it("keeps one entry per sale, never queues a gift-card sale, and takes back a sale given up on", async () => {
    await currentDb().sales.bulkPut([sale("s1", "Sugar"), sale("card", "Gift card ABCD2345")]);
    await setMeta(ETIMS_GAVE_UP_KEY, ["s1", "other"]);
    await queueEtims("s1");
    await queueEtims("s1");
    await queueEtims("card");
    expect((await readEtimsQueue()).map((e) => [e.sale_id, e.tries])).toEqual([["s1", 0]]);
    expect(await getMeta(ETIMS_GAVE_UP_KEY)).toEqual(["other"]);
  });

  it("sends nothing without a signed-in account", async () => {
    await queueEtims("s1");
    expect(await sendQueuedEtims()).toBe(0);
    expect(await readEtimsQueue()).toHaveLength(1);
  });
});

describe("a sale's invoice state", () => {
  it.each([
    [{ status: "sent", cu_invoice_no: "KRACU0042", verify_url: "https://v" }, false, "KRA CU invoice: KRACU0042"],
    [{ status: "failed", error: "missing_kra_pin" }, false, "Not accepted: the shop's KRA PIN is missing or wrong"],
    [{ status: "failed", error: "invalid_item_code" }, false, "Not accepted: invalid_item_code"],
    [{ status: "not_configured" }, false, "Not sent (partner not connected)"],
    [{ status: "queued_at_provider" }, false, "Waiting to send"],
    [undefined, false, "Waiting to send"],
    [undefined, true, "Not sent: it could not be sent after several tries"],
  ])("%j (given up: %s) reads %s", (invoice, gaveUp, text) => {
    expect(etimsStateText(saleEtimsState(invoice, gaveUp), t)).toBe(text);
  });

  it.each([
    [" p051234567x ", true],
    ["P051234567X", true],
    ["P05123456X", false],
    ["051234567XX", false],
    ["", false],
  ])("the PIN %j passes: %s", (pin, ok) => expect(validKraPin(pin)).toBe(ok));
});
