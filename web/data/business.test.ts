import { beforeEach, describe, expect, it } from "vitest";
import { currentCountry, resetCountryForTests, setCountry } from "./basics/current-country";
import { industryPreset } from "./basics/industries";
import {
  applyIndustry,
  businessSetting,
  createBusiness,
  currentBusiness,
  defaultModules,
  updateBusiness,
  updateSettings,
  type SetupRequest,
} from "./business";
import { currentDb, getMeta, setMeta } from "./db";
import { resetDataForTests } from "./testing/reset";

beforeEach(async () => {
  await resetDataForTests();
  resetCountryForTests();
});

const request: SetupRequest = {
  name: "  Mama Njeri Salon ",
  phone: "",
  industry: "salon",
  language: "en",
  owner: { name: " Njeri Kamau ", whatsapp: "254712345678", email: " Njeri@Example.COM " },
  country: "KE",
};

describe("createBusiness", () => {
  it("builds the record from the country and kind, with its meta and device code", async () => {
    const b = await createBusiness(request);
    expect(b).toMatchObject({
      name: "Mama Njeri Salon",
      phone: "0712 345 678",
      kra_pin: "",
      currency: "KES",
      preset: "salon",
      modules: industryPreset("salon").modules,
      vat_enabled: false,
      vat_rate: 16,
      deleted_at: null,
      settings: { country: "KE", owner: { name: "Njeri Kamau", whatsapp: "254712345678", email: "njeri@example.com" } },
    });
    expect(b.settings.set_up_by).toBeUndefined();
    expect(await currentBusiness()).toEqual(b);
    expect(await getMeta("business_id")).toBe(b.id);
    expect(await getMeta("role")).toBe("owner");
    expect(await getMeta("user_name")).toBe("Njeri Kamau");
    expect(await getMeta("device_code")).toMatch(/^..$/);
    expect((await currentDb().outbox.toArray()).map((r) => r.record_id)).toEqual([b.id]);
  });

  const cases = [
    { why: "a country without VAT gets 16", req: { country: "SO" }, expect: { vat_rate: 16, vat_enabled: false, currency: "USD" } },
    { why: "a typed phone is kept, trimmed", req: { phone: " 0722 000111 " }, expect: { phone: "0722 000111" } },
    { why: "chosen modules win over the kind's", req: { modules: { ...defaultModules(), staff: true } }, expect: { modules: { ...defaultModules(), staff: true } } },
    { why: "an owner number from elsewhere keeps its plus form", req: { owner: { ...request.owner, whatsapp: "2348012345678" } }, expect: { phone: "+234 801 234 5678" } },
  ];
  it.each(cases)("$why", async ({ req, expect: want }) => {
    expect(await createBusiness({ ...request, ...req })).toMatchObject(want);
  });

  it("records a helper who set the business up, still as owner on this device", async () => {
    const b = await createBusiness({ ...request, helperName: "  Wafula  " });
    expect(b.settings.set_up_by).toEqual({ role: "helper", name: "Wafula", at: b.created_at });
    expect(await getMeta("user_name")).toBe("Wafula");
    expect(await getMeta("role")).toBe("owner");
  });

  it("gives customers left from before any business the new id and queues them", async () => {
    const db = currentDb();
    await db.customers.bulkPut([
      { id: "c1", business_id: "", name: "A", created_at: 1, updated_at: 1, deleted_at: null },
      { id: "c2", name: "B", created_at: 1, updated_at: 1, deleted_at: null } as never,
    ]);
    const b = await createBusiness(request);
    const customers = await db.customers.toArray();
    expect(customers.map((c) => c.business_id)).toEqual([b.id, b.id]);
    // Written in the one act that made the business: its stamp.
    expect(customers.every((c) => c.updated_at === b.updated_at)).toBe(true);
    expect((await db.outbox.toArray()).map((r) => `${r.table}:${r.record_id}`)).toEqual([`businesses:${b.id}`, "customers:c1", "customers:c2"]);
  });

  it("switches the page to the business's country", async () => {
    await createBusiness({ ...request, country: "NG" });
    expect(currentCountry().code).toBe("NG");
  });

  it("refuses when the device already has a business, writing nothing", async () => {
    const first = await createBusiness(request);
    await expect(createBusiness({ ...request, name: "Second" })).rejects.toThrow("A business has already been set up on this phone");
    expect(await currentDb().businesses.count()).toBe(1);
    expect(await getMeta("business_id")).toBe(first.id);
  });
});

describe("updateBusiness", () => {
  it("fails without a business", async () => {
    await expect(updateBusiness({ name: "X" })).rejects.toThrow("No business has been set up on this phone");
    await expect(updateSettings((s) => s)).rejects.toThrow("No business has been set up on this phone");
  });

  it("merges a patch at the top level and queues the change", async () => {
    const b = await createBusiness(request);
    const next = await updateBusiness({ address: "Moi Avenue", settings: { reminders_on: false } });
    expect(next).toMatchObject({ id: b.id, address: "Moi Avenue", name: "Mama Njeri Salon", settings: { reminders_on: false } });
    expect(next.settings.country).toBeUndefined();
    expect(next.updated_at).toBeGreaterThanOrEqual(b.updated_at);
    expect(await currentDb().outbox.count()).toBe(2);
  });

  it("changes one setting from the row as it stands, keeping a change made meanwhile", async () => {
    const b = await createBusiness(request);
    // A pull lands a newer row after a screen read its copy.
    await currentDb().businesses.put({ ...b, settings: { ...b.settings, reminders_on: false } });
    const next = await updateSettings((s) => ({ ...s, credit_block: true }));
    expect(next.settings).toEqual({ ...b.settings, reminders_on: false, credit_block: true });
    expect(await currentBusiness()).toEqual(next);
  });

  it("keeps both of two settings changes made at the same time", async () => {
    await createBusiness(request);
    await Promise.all([
      updateSettings((s) => ({ ...s, gift_card_months: 6 })),
      updateSettings((s) => ({ ...s, summary_phone: "0700000000" })),
    ]);
    expect((await currentBusiness())!.settings).toMatchObject({ gift_card_months: 6, summary_phone: "0700000000" });
  });

  it("leaves the device's country alone for a business without one", async () => {
    const b = await createBusiness(request);
    await currentDb().businesses.put({ ...b, settings: {} });
    setCountry("TZ");
    await updateSettings((s) => ({ ...s, reminders_on: false }));
    expect(currentCountry().code).toBe("TZ");
    await updateSettings((s) => ({ ...s, country: "UG" }));
    expect(currentCountry().code).toBe("UG");
  });
});

describe("applyIndustry and settings defaults", () => {
  it("replaces the modules with the kind's and keeps fields and levels", async () => {
    await createBusiness({ ...request, industry: "custom" });
    await updateBusiness({ customer_fields: [{ id: "f1", label: "Birthday" }] });
    const next = await applyIndustry("hardware", "en");
    expect(next.preset).toBe("hardware");
    expect(next.modules).toEqual(industryPreset("hardware").modules);
    expect(next.customer_fields[0]).toEqual({ id: "f1", label: "Birthday" });
  });

  it("adds the kind's customer fields in the chosen language, once", async () => {
    const kind = industryPreset("salon");
    const b = await createBusiness({ ...request, language: "sw" });
    expect(b.customer_fields.map((f) => f.label)).toEqual(kind.customer_fields.map((f) => f.sw));
    expect(new Set(b.customer_fields.map((f) => f.id)).size).toBe(kind.customer_fields.length);
    const again = await applyIndustry("salon", "en");
    expect(again.customer_fields).toEqual(b.customer_fields);
  });

  it("reads missing settings as their defaults", async () => {
    expect(businessSetting(undefined, "reminder_days")).toEqual([0, 3, 7]);
    expect(businessSetting({ settings: { helper_max_discount_pct: 25 } }, "helper_max_discount_pct")).toBe(25);
    expect(businessSetting({ settings: {} }, "reminders_on")).toBe(true);
    expect(await getMeta("business_id")).toBeUndefined();
    await setMeta("business_id", "gone");
    expect(await currentBusiness()).toBeUndefined();
  });
});
