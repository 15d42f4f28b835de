import { describe, expect, it } from "vitest";
import { checkProductForm, initialFormValues, type FormScope, type ProductFormValues } from "./form";

const blank = initialFormValues(null, { unit: "pc", trackStock: true, trackExpiry: false });
const scope: FormScope = { existing: false, stockModule: true, levelsShown: true, levels: [{ id: "wh" }, { id: "vip" }], taxShown: false, serialsTool: false, language: "en" };

function form(over: Partial<ProductFormValues>): ProductFormValues {
  return { ...blank, name: "Sugar", price: "150", ...over };
}

const unit = (name: string, factor: string, price: string, barcode = "") => ({ name, factor, price, barcode });

describe("the product form's checks", () => {
  it.each<[string, Partial<ProductFormValues>, Record<string, string>]>([
    ["a name and a price are enough", {}, {}],
    ["a name of spaces", { name: "   " }, { name: "productNameRequired" }],
    ["no price", { price: "" }, { price: "priceRequired" }],
    ["a price that does not read", { price: "12a" }, { price: "priceRequired" }],
    ["a negative price", { price: "-5" }, { price: "priceRequired" }],
    ["a price of 0 is a price", { price: "0" }, {}],
    ["a price with thousands separators", { price: "1,500" }, {}],
    ["name and price both missing", { name: "", price: " " }, { name: "productNameRequired", price: "priceRequired" }],
    ["a full unit row", { units: [unit("carton", "24", "3400")] }, {}],
    ["a unit row with only a barcode is ignored", { units: [unit("", "", "", "6161")] }, {}],
    ["an empty unit row is ignored", { units: [unit(" ", "", "")] }, {}],
    ["a unit of factor 1", { units: [unit("carton", "1", "150")] }, { units: "unitInvalid" }],
    ["a unit whose factor does not read", { units: [unit("carton", "abc", "150")] }, { units: "unitInvalid" }],
    ["a unit without a name", { units: [unit("", "12", "1700")] }, { units: "unitInvalid" }],
    ["a unit without a price", { units: [unit("dozen", "12", "")] }, { units: "unitInvalid" }],
    ["a unit with a price that does not read", { units: [unit("dozen", "12", "x")] }, { units: "unitInvalid" }],
    ["one bad row among good ones", { units: [unit("dozen", "12", "1700"), unit("bale", "", "")] }, { units: "unitInvalid" }],
  ])("%s", (_why, input, errors) => {
    const result = checkProductForm(form(input), scope);
    expect(result.errors).toEqual(errors);
    expect(result.fields === undefined).toBe(Object.keys(errors).length > 0);
  });
});

describe("the fields the form saves", () => {
  it("trims, falls back to pc and 0, keeps only counted unit rows", () => {
    const { fields, opening } = checkProductForm(
      form({ name: " Sugar ", baseUnit: " ", cost: "", low: "", opening: "", barcode: " 616 ", units: [unit(" carton ", "24", "3,400", " 999 "), unit("", "", "", "123")] }),
      scope,
    );
    expect(fields).toMatchObject({
      name: "Sugar",
      base_unit: "pc",
      barcode: "616",
      sell_price: 150,
      cost_price: 0,
      low_stock_level: 0,
      track_stock: true,
      units: [{ name: "carton", factor: 24, price: 3400, barcode: "999" }],
    });
    expect(opening).toBe(0);
  });

  it("keeps level prices of the units that are there, 0 included, and drops renamed, empty and unknown ones", () => {
    const { fields } = checkProductForm(
      form({
        units: [unit("crate", "24", "3000")],
        levelPrices: {
          wh: { pc: "140", carton: "3200", crate: "" },
          vip: { crate: "0" },
          gone: { pc: "100" },
        },
      }),
      scope,
    );
    expect(fields?.level_prices).toEqual({ wh: { pc: 140 }, vip: { crate: 0 } });
  });

  it("sends no level prices when the section is hidden, and no tax code or serials unless shown", () => {
    const { fields } = checkProductForm(form({ levelPrices: { wh: { pc: "1" } }, taxCode: "A", trackSerial: true, warranty: "6" }), {
      ...scope,
      levelsShown: false,
    });
    expect(fields).not.toHaveProperty("level_prices");
    expect(fields).not.toHaveProperty("tax_code");
    expect(fields).not.toHaveProperty("track_serial");
  });

  it.each([
    ["on with a warranty", true, "6.4", 6],
    ["on without one", true, "", 0],
    ["off keeps no warranty", false, "12", 0],
  ])("serials %s", (_why, trackSerial, warranty, months) => {
    const { fields } = checkProductForm(form({ trackSerial, warranty }), { ...scope, serialsTool: true });
    expect(fields).toMatchObject({ track_serial: trackSerial, warranty_months: months });
  });

  it("counts no stock for a new product while the stock module is off, whatever the switch", () => {
    expect(checkProductForm(form({ trackStock: true }), { ...scope, stockModule: false }).fields?.track_stock).toBe(false);
    expect(checkProductForm(form({ trackStock: true }), { ...scope, stockModule: false, existing: true }).fields?.track_stock).toBe(true);
  });

  it("reads stock, low level and a unit's size to the gram", () => {
    const { fields, opening } = checkProductForm(form({ opening: "12.500", low: "1.500", units: [unit("bag", "2.500", "400")] }), scope);
    expect([opening, fields?.low_stock_level, fields?.units?.[0]?.factor]).toEqual([12.5, 1.5, 2.5]);
    const french = checkProductForm(form({ opening: "12,500", low: "1.500" }), { ...scope, language: "fr" });
    expect([french.opening, french.fields?.low_stock_level]).toEqual([12.5, 0]);
  });

  it("gives the opening expiry as the end of that local day", () => {
    const { openingExpiry } = checkProductForm(form({ openingExpiry: "2027-03-31" }), scope);
    expect(openingExpiry).toBe(new Date(2027, 2, 31, 23, 59, 59).getTime());
  });
});
