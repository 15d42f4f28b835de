import { beforeEach, describe, expect, it } from "vitest";
import { createBusiness, currentBusiness, updateSettings } from "./business";
import { currentDb } from "./db";
import { checkShopSettings, parseReminderDays, saveShopSettings, shopSettingsForm } from "./shop-settings";
import { resetDataForTests } from "./testing/reset";

beforeEach(() => resetDataForTests());

const owner = { name: "Amina", whatsapp: "254712345678", email: "" };

describe("parseReminderDays", () => {
  it.each([
    ["7, 0, 3, 3", [0, 3, 7]],
    ["0 3  7", [0, 3, 7]],
    [" 14,,1 ", [1, 14]],
    ["365", [365]],
    ["", []],
    ["2.5", null],
    ["400", null],
    ["-1", null],
    ["3, x", null],
  ])("%j reads as %j", (text, days) => {
    expect(parseReminderDays(text)).toEqual(days);
  });
});

describe("shop settings", () => {
  it("refuses empty days even with reminders off, and two level names equal but for case and blanks", async () => {
    const b = await createBusiness({ name: "Duka", phone: "", industry: "shop", language: "en", owner, country: "KE" });
    const form = shopSettingsForm(b);
    expect(form.reminderDays).toBe("0, 3, 7");
    expect(checkShopSettings({ ...form, remindersOn: false, reminderDays: " " })).toEqual(["reminderDays"]);
    expect(checkShopSettings({ ...form, levels: [{ id: "a", name: "Wholesale" }, { id: "b", name: " wholesale  " }] })).toEqual(["levels"]);
    expect(checkShopSettings({ ...form, levels: [{ id: "a", name: "" }, { id: "b", name: "  " }] })).toEqual([]);
    await expect(saveShopSettings({ ...form, reminderDays: "400" })).rejects.toThrow();
    expect((await currentBusiness())!.updated_at).toBe(b.updated_at);
  });

  it("saves levels without empty names, sorted days and the rest merged into the stored settings", async () => {
    await createBusiness({ name: "Duka", phone: "", industry: "shop", language: "en", owner, country: "KE" });
    const b = await updateSettings((s) => ({ ...s, helper_max_discount_pct: 5, auto_receipt_email: true }));
    const outboxBefore = await currentDb().outbox.count();
    const form = shopSettingsForm(b);
    await saveShopSettings({
      ...form,
      levels: [{ id: "l1", name: " Wholesale " }, { id: "l2", name: "" }],
      creditBlock: true,
      reminderDays: "7, 0, 3, 3",
      summaryPhone: " 0712 000 111 ",
    });
    const saved = (await currentBusiness())!;
    expect(saved.price_levels).toEqual([{ id: "l1", name: "Wholesale" }]);
    expect(saved.settings).toMatchObject({
      country: "KE",
      owner,
      helper_max_discount_pct: 5,
      credit_block: true,
      reminders_on: true,
      reminder_days: [0, 3, 7],
      summary_phone: "0712 000 111",
      // The receipt switches are written back as they stood, shown or not.
      auto_receipt_email: true,
      auto_receipt_whatsapp: false,
    });
    expect(await currentDb().outbox.count()).toBe(outboxBefore + 1);
  });
});
