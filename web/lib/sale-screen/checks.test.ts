import { describe, expect, it } from "vitest";
import { checkSave, giftCardFailureKey, soldSerials, type SaveInput } from "./checks";
import type { CartLine } from "./discounts";
import { translate } from "../i18n";

const soap: CartLine = { product_id: "soap", name: "Soap", unit: "pc", factor: 1, qty: 2, price: 100, line_total: 200 };
const phones: CartLine = { product_id: "phone", name: "Phone", unit: "box", factor: 12, qty: 2, price: 100, line_total: 200 };
const customer = { id: "c1", name: "Achieng", credit_limit: 1000 };

function input(over: Partial<SaveInput> = {}): SaveInput {
  return {
    kind: "sale", lines: [soap], saleOff: null, discountsOn: true, cap: null, mode: "full", paidText: "", toPay: 200,
    mayCredit: true, customer: null, balance: 0, creditLimitsOn: true, isHelper: false, creditBlock: false, creditWarned: null,
    serialsOn: true, products: new Map([["phone", { id: "phone", name: "Phone", base_unit: "pc", sell_price: 100, track_serial: true }]]),
    soldSerials: new Set(), deliveryOn: false, deliveryPlace: "", formatMoney: (x) => `KES ${x}`, ...over,
  };
}

const serials = (n: number, from = 0) => Array.from({ length: n }, (_, i) => ` sn-${i + from} `);

describe("the checks before a save", () => {
  it.each<[string, Partial<SaveInput>, string, Record<string, unknown>?]>([
    ["an empty cart", { lines: [] }, "addItemFirst"],
    ["a quantity of 0 from a parked cart", { lines: [{ ...soap, qty: 0 }] }, "sellBadQuantity", { name: "Soap" }],
    ["an unreadable quantity", { lines: [{ ...soap, qty: NaN }] }, "sellBadQuantity", { name: "Soap" }],
    ["an endless quantity", { lines: [{ ...soap, qty: Infinity }] }, "sellBadQuantity", { name: "Soap" }],
    ["an unreadable price", { lines: [{ ...soap, price: NaN, line_total: NaN }] }, "sellBadPrice", { name: "Soap" }],
    ["a negative price", { lines: [soap, { ...soap, name: "Rice", price: -5, line_total: -10 }] }, "sellBadPrice", { name: "Rice" }],
    ["an endless price", { lines: [{ ...soap, price: Infinity }] }, "sellBadPrice", { name: "Soap" }],
    ["a helper over the cap", { cap: 10, lines: [{ ...soap, off: { kind: "percent", value: 20, reason: "r" } }] }, "discOverLimitOn", { name: "Soap", percent: 10 }],
    ["a part payment of 0", { mode: "part", paidText: "0", customer }, "amountRequired"],
    ["an unreadable part payment", { mode: "part", paidText: "abc", customer }, "amountRequired"],
    ["credit without the right", { mode: "credit", mayCredit: false, customer }, "creditNotAllowed"],
    ["credit without a customer", { mode: "part", paidText: "50" }, "creditNeedsCustomer"],
    ["a blocked helper over the limit", { mode: "credit", customer, balance: 900, isHelper: true, creditBlock: true }, "creditBlocked", { amount: "KES 100" }],
    ["too few serial numbers for 2 boxes of 12", { lines: [{ ...phones, serials: serials(23) }] }, "serRequired", { name: "Phone" }],
    ["one serial number twice", { lines: [{ ...phones, serials: [...serials(23), "SN-0"] }] }, "serSame", { serial: "SN-0" }],
    ["a serial number already sold", { lines: [{ ...phones, serials: serials(24) }], soldSerials: new Set(["SN-5"]) }, "serDuplicate", { serial: "SN-5" }],
    ["a delivery without a place", { deliveryOn: true, deliveryPlace: "  " }, "delPlaceRequired"],
  ])("stops %s", (_, over, key, vars) => {
    const result = checkSave(input(over));
    expect(result.ok).toBe(false);
    if (!result.ok) {
      expect(result.error.key).toBe(key);
      if (vars) expect(result.error.vars).toEqual(vars);
    }
  });

  it("names the whole sale when the sale discount is over the cap", () => {
    const result = checkSave(input({ cap: 10, saleOff: { kind: "percent", value: 50, reason: "r" } }));
    expect(result).toMatchObject({ ok: false, error: { key: "discOverLimitOn", keyVars: { name: "discWholeSale" } } });
  });

  it("warns once over the credit limit and lets the second save through", () => {
    const first = checkSave(input({ mode: "credit", customer, balance: 900 }));
    expect(first).toMatchObject({ ok: false, creditWarning: expect.any(String), error: { key: "creditOverWarn", vars: { amount: "KES 100" } } });
    const warned = !first.ok ? first.creditWarning! : null;
    expect(checkSave(input({ mode: "credit", customer, balance: 900, creditWarned: warned }))).toMatchObject({ ok: true, paid: 0 });
  });

  it("warns again when only the amount paid now changes", () => {
    const part = (paidText: string, creditWarned: string | null = null) => checkSave(input({ mode: "part", paidText, customer, balance: 900, creditWarned }));
    const first = part("50");
    expect(first).toMatchObject({ ok: false, error: { key: "creditOverWarn", vars: { amount: "KES 50" } } });
    const warned = !first.ok ? first.creditWarning! : null;
    expect(part("50", warned)).toMatchObject({ ok: true, paid: 50 });
    expect(part("10", warned)).toMatchObject({ ok: false, error: { key: "creditOverWarn", vars: { amount: "KES 90" } } });
    // Another customer over by the same amount is another warning.
    expect(checkSave(input({ mode: "part", paidText: "50", customer: { ...customer, id: "c2" }, balance: 900, creditWarned: warned }))).toMatchObject({ ok: false, error: { key: "creditOverWarn" } });
  });

  it("waits for the customer's balance before judging the credit limit", () => {
    expect(checkSave(input({ mode: "credit", customer, balance: undefined }))).toEqual({ ok: false, error: { key: "creditBalanceWait" }, waitForBalance: true });
    // Nothing to judge: no limit, the feature off, or nothing going on credit.
    expect(checkSave(input({ mode: "credit", customer: { ...customer, credit_limit: null }, balance: undefined }))).toMatchObject({ ok: true });
    expect(checkSave(input({ mode: "credit", customer, balance: undefined, creditLimitsOn: false }))).toMatchObject({ ok: true });
    expect(checkSave(input({ customer, balance: undefined }))).toMatchObject({ ok: true, paid: 200 });
  });

  it("saves the amount paid now by mode", () => {
    expect(checkSave(input())).toMatchObject({ ok: true, paid: 200 });
    expect(checkSave(input({ mode: "part", paidText: "1,50", customer }))).toMatchObject({ ok: true, paid: 1.5 });
    expect(checkSave(input({ kind: "quote", mode: "credit", mayCredit: false }))).toMatchObject({ ok: true, paid: 0 });
  });

  it("drops what the screen keeps on lines: the choice, discounts when off, serials of untracked products", () => {
    const discounted: CartLine = { ...soap, serials: ["x"], discount: 20, line_total: 180, off: { kind: "amount", value: 20, reason: "" } };
    const on = checkSave(input({ lines: [discounted, { ...phones, serials: [...serials(24), "extra"] }] }));
    expect(on.ok && on.lines[0]).toEqual({ product_id: "soap", name: "Soap", unit: "pc", factor: 1, qty: 2, price: 100, line_total: 180, discount: 20 });
    expect(on.ok && on.lines[1].serials).toEqual(serials(24).map((s) => s.trim().toUpperCase()));
    const off = checkSave(input({ lines: [discounted], discountsOn: false, serialsOn: false }));
    expect(off.ok && off.lines[0]).toEqual({ product_id: "soap", name: "Soap", unit: "pc", factor: 1, qty: 2, price: 100, line_total: 200, serials: ["x"] });
  });

  it("judges a serial number free only once the sales are read, and says what is wrong in the shop's words", () => {
    const t = (r: ReturnType<typeof checkSave>) => (r.ok ? "ok" : translate("en", r.error.key, r.error.vars as Record<string, string>));
    // Sales still loading: nothing is known to be sold yet, which is not the same as nothing sold.
    expect(checkSave(input({ lines: [{ ...phones, serials: serials(24) }], soldSerials: undefined }))).toEqual({ ok: false, error: { key: "serialsWait" }, waitForSales: true });
    // What needs no sales is told at once; a cart without serials does not wait.
    expect(t(checkSave(input({ lines: [{ ...phones, serials: serials(23) }], soldSerials: undefined })))).toBe("Enter the serial number for: Phone");
    expect(t(checkSave(input({ lines: [{ ...phones, serials: [...serials(23), "SN-0"] }], soldSerials: undefined })))).toBe("The same serial number is entered twice: SN-0");
    expect(checkSave(input({ soldSerials: undefined }))).toMatchObject({ ok: true });
    expect(t(checkSave(input({ lines: [{ ...phones, serials: serials(24) }], soldSerials: new Set(["SN-5"]) })))).toBe("Serial number SN-5 is already on another sale.");
  });

  it("reads serial numbers off open sales only", () => {
    const line = { ...phones, serials: ["ab 1"] };
    const sold = soldSerials([
      { kind: "sale", status: "open", items: [line] },
      { kind: "sale", status: "void", items: [{ ...line, serials: ["void1"] }] },
      { kind: "quote", status: "open", items: [{ ...line, serials: ["quote1"] }] },
    ]);
    expect([...sold]).toEqual(["AB1"]);
  });
});

describe("gift-card failures", () => {
  it.each([
    ["gift_card_expired", "giftCardExpired"],
    ["gift_card_used", "giftCardUsed"],
    ["gift_card_spent", "giftCardUsed"],
    ["gift_card_over_balance", "giftCardOverBalance"],
    ["gift_card_void", "giftCardVoid"],
    ["gift_card_unknown", "lgGiftUnknown"],
    ["No business has been set up on this phone", null],
  ])("%s shows %s", (message, key) => expect(giftCardFailureKey(message)).toBe(key));
});
