import { beforeEach, describe, expect, it } from "vitest";
import { createBusiness, currentBusiness, updateSettings } from "../../data/business";
import { currentDb } from "../../data/db";
import { resetDataForTests } from "../../data/testing/reset";
import { NO_BUSINESS } from "../../data/writer";
import { ownerDisplayName, removeHelper, saveHelper } from "./helpers";

beforeEach(async () => {
  await resetDataForTests();
});

async function shop(): Promise<void> {
  await createBusiness({ name: "Duka", phone: "", industry: "retail", language: "en", owner: { name: "Amina", whatsapp: "", email: "" }, country: "KE" });
}

const helpers = async () => (await currentBusiness())?.settings?.helpers;
const activity = () => currentDb().activity_log.toArray();

describe("saveHelper", () => {
  it("keeps only the rights that differ from the defaults and logs a change once", async () => {
    await shop();
    await saveHelper("user-123456789", { name: "  Juma  ", can: { credit: false, prices: true, expenses: true } });
    expect((await helpers())?.["user-123456789"]).toEqual({ name: "Juma", can: { credit: false, prices: true } });
    let log = await activity();
    expect(log.map((e) => [e.action, e.target_type, e.target_id, e.summary])).toEqual([
      ["helper_change", "helper", "user-123456789", "Helper Juma: name or permissions changed"],
    ]);
    expect(log[0].details).toEqual({
      change: "settings",
      before: { name: "", can: { credit: true, prices: false, expenses: true, products: false } },
      after: { name: "Juma", can: { credit: false, prices: true, expenses: true, products: false } },
    });
    // Back to the defaults without a name: no entry is left.
    await saveHelper("user-123456789", { name: "", can: { credit: true, prices: false } });
    expect(await helpers()).toEqual({});
    log = await activity();
    expect(log).toHaveLength(2);
    // Nothing changes: nothing is logged.
    await saveHelper("user-123456789", { can: { products: false } }, "Juma J");
    expect(await activity()).toHaveLength(2);
  });

  it("cuts a long name to 60 characters and names the entry by the user id when nothing else", async () => {
    await shop();
    await saveHelper("u1", { name: "x".repeat(70) });
    expect((await helpers())?.u1?.name).toHaveLength(60);
    await saveHelper("abcdefghijk", { can: { products: true } });
    expect((await activity()).find((e) => e.target_id === "abcdefghijk")?.summary).toBe("Helper abcdefgh: name or permissions changed");
  });

  it("fails without a business", async () => {
    await expect(saveHelper("u1", { name: "Juma" })).rejects.toThrow(NO_BUSINESS);
    await expect(removeHelper("u1")).resolves.toBeUndefined();
  });
});

describe("removeHelper", () => {
  it("deletes the entry, ends the linked staff entry once, and logs the removal", async () => {
    await shop();
    await saveHelper("u1", { can: { products: true } });
    await updateSettings((s) => ({
      ...s,
      staff: [
        { id: "s1", name: "Juma K", commission: null, user_id: "u1", left_at: null },
        { id: "s2", name: "Juma old", commission: null, user_id: "u1", left_at: 5 },
        { id: "s3", name: "Other", commission: null, user_id: null, left_at: null },
      ],
    }));
    await removeHelper("u1", 1000, "");
    const b = await currentBusiness();
    expect(b?.settings?.helpers).toEqual({});
    expect(b?.settings?.staff?.map((s) => [s.id, s.left_at])).toEqual([
      ["s1", 1000],
      ["s2", 5],
      ["s3", null],
    ]);
    const last = (await activity()).find((e) => e.details.change === "removed");
    expect([last?.summary, last?.details]).toEqual(["Helper Juma K removed", { change: "removed", name: "Juma K" }]);
  });
});

describe("ownerDisplayName", () => {
  const owner = { user_id: "o1", display_name: "" };
  const business = { settings: { owner: { name: " Amina Wanjiru ", whatsapp: "", email: "amina@example.com" } } };
  it.each([
    ["the name the account joined with", { ...owner, display_name: " Amina W " }, business, { user_id: "o1", email: "a@x.ke" }, "Amina W"],
    ["else the owner's contact name, not the e-mail", owner, business, { user_id: "o1", email: "a@x.ke" }, "Amina Wanjiru"],
    ["else this account's e-mail", owner, { settings: {} }, { user_id: "o1", email: "a@x.ke" }, "a@x.ke"],
    ["never another account's e-mail", owner, { settings: {} }, { user_id: "h1", email: "h@x.ke" }, ""],
  ])("%s", (_what, member, b, account, name) => {
    expect(ownerDisplayName(b, member, account)).toBe(name);
  });
});
