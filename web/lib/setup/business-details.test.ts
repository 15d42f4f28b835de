import { beforeEach, describe, expect, it } from "vitest";
import { createBusiness, currentBusiness, updateSettings } from "../../data/business";
import { currentDb } from "../../data/db";
import { resetDataForTests } from "../../data/testing/reset";
import { resetCountryForTests } from "../region/current";
import { checkDetails, detailsForm, readVatRate, saveDetails } from "./business-details";

beforeEach(async () => {
  await resetDataForTests();
  resetCountryForTests();
});

const owner = { name: "Amina", whatsapp: "254712345678", email: "amina@example.com" };

describe("readVatRate", () => {
  it.each([
    ["16", 16],
    [" 8.5 ", 8.5],
    ["", 0],
    ["1 6", 16],
    ["-5", 12],
    ["abc", 12],
    ["100", 100],
    ["100.5", "too high"],
    ["1,600", "too high"],
  ])("%j with 12 stored reads as %j", (text, rate) => {
    expect(readVatRate(text, 12)).toBe(rate);
  });
});

describe("business details", () => {
  it("saves trimmed fields, upper-cased tax number, the new country's currency and only labelled fields", async () => {
    await createBusiness({ name: "Duka", phone: "", industry: "shop", language: "en", owner, country: "KE" });
    const b = await updateSettings((s) => ({ ...s, credit_block: true }));
    const form = detailsForm(b, "KE");
    expect(form.contact.whatsapp).toBe("0712345678");
    // A shop's number saved before it was written in groups shows as Kenya writes it.
    expect(detailsForm({ ...b, phone: "0722111222" }, "KE").phone).toBe("0722 111 222");
    const edited = {
      ...form,
      name: "  Duka la Amina ",
      address: " Moi Avenue ",
      taxNumber: " p051234567x ",
      vatEnabled: true,
      vatRate: "",
      country: "UG",
      contact: { name: " Amina ", whatsapp: "0772 123456", email: " AMINA@example.com" },
      customerFields: [{ id: "f1", label: " Car plate " }, { id: "f2", label: "  " }],
    };
    const checked = checkDetails(edited, b.vat_rate);
    expect(checked.errors).toEqual([]);
    const amountsBefore = await currentDb().sales.count();
    await saveDetails(edited, checked);
    const saved = (await currentBusiness())!;
    expect(saved).toMatchObject({
      name: "Duka la Amina",
      address: "Moi Avenue",
      kra_pin: "P051234567X",
      vat_enabled: true,
      vat_rate: 0,
      currency: "UGX",
      customer_fields: [{ id: "f1", label: "Car plate" }],
    });
    expect(saved.settings).toEqual({ country: "UG", owner: { name: "Amina", whatsapp: "256772123456", email: "amina@example.com" }, credit_block: true });
    expect(await currentDb().sales.count()).toBe(amountsBefore);
  });

  it("names the fields to fix and saves nothing", async () => {
    const b = await createBusiness({ name: "Duka", phone: "", industry: "shop", language: "en", owner, country: "KE" });
    const form = { ...detailsForm(b, "KE"), name: " ", vatRate: "160", contact: { name: "", whatsapp: "12", email: "x@y" } };
    const checked = checkDetails(form, b.vat_rate);
    expect(checked.errors).toEqual(["businessName", "name", "whatsapp", "email", "vatRate"]);
    await expect(saveDetails(form, checked)).rejects.toThrow();
    expect((await currentBusiness())!.updated_at).toBe(b.updated_at);
  });
});
