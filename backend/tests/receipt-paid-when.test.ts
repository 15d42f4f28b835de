// A receipt link, read anonymously, tells what was paid when and what came back: money paid by
// the moment of the sale apart from a walk-in sale's later payments, each live return with its
// goods and the payments its refund went out as, for a customer's sale too, and nothing of
// another sale's money, of a cancelled payment or of an undone return.
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { receiptToken } from "../../web/data/receipt-token";
import { anonClient, newBusiness, record, signedIn } from "./helpers";

let owner: SupabaseClient;
let shop: string;
const DAY = 86_400_000;
const SOLD = Date.UTC(2026, 2, 2, 9);

const item = (name: string, qty: number, price: number) => ({ product_id: null, name, unit: "pc", factor: 1, qty, price, line_total: qty * price });
function saleRow(number: string, items: ReturnType<typeof item>[], extra: Record<string, unknown> = {}) {
  const total = items.reduce((s, l) => s + l.line_total, 0);
  const row = record(shop, { kind: "sale", status: "open", number, customer_id: null, customer_name: "", items, subtotal: total, vat_rate: 0, vat_amount: 0, total, sold_at: SOLD, ...extra });
  return { ...row, receipt_token: receiptToken(shop, row.id as string) } as Record<string, unknown> & { id: string; receipt_token: string };
}
const pay = (sale: { id: string } | null, amount: number, paid_at: number, extra: Record<string, unknown> = {}) =>
  record(shop, { direction: "in", customer_id: null, supplier_id: null, sale_id: sale?.id ?? null, purchase_id: null, amount, method: "cash", reference: "", note: "", paid_at, ...extra });
const giveBack = (sale: Record<string, unknown>, items: ReturnType<typeof item>[], refund: number, at: number, extra: Record<string, unknown> = {}) => {
  const total = items.reduce((s, l) => s + l.line_total, 0);
  return record(shop, { sale_id: sale.id, customer_id: sale.customer_id ?? null, sale_number: sale.number, items, total, refund, refund_method: refund > 0 ? "cash" : null, note: "", returned_at: at, created_by: "Mama", created_at: at, updated_at: at, ...extra });
};

async function put(table: string, ...rows: Record<string, unknown>[]): Promise<void> {
  const { error } = await owner.from(table).upsert(rows);
  expect(error?.message ?? null, table).toBeNull();
}
const receipt = async (token: string) => (await anonClient().rpc("get_receipt", { p_token: token })).data;

beforeAll(async () => {
  owner = (await signedIn("rp-owner")).client;
  shop = await newBusiness(owner, "Duka la Risiti");
});

describe("a receipt link", () => {
  it("tells a walk-in credit sale's later payments apart from what was paid at the sale", async () => {
    const sale = saleRow("INV-RP0001", [item("Mabati", 2, 500)]);
    await put("sales", sale);
    await put("payments", pay(sale, 600, SOLD + DAY), pay(sale, 400, SOLD + 3 * DAY), pay(sale, 999, SOLD + 2 * DAY, { deleted_at: SOLD + 2 * DAY }));
    expect(await receipt(sale.receipt_token)).toMatchObject({
      sale: { has_customer: false, total: 1000 },
      paid_with_sale: 0,
      paid_later: [{ amount: 600, paid_at: SOLD + DAY, method: "cash" }, { amount: 400, paid_at: SOLD + 3 * DAY, method: "cash" }],
      returned: 0,
      returns: [],
    });
  });

  it("lists each live return with its goods and the payments its refund went out as, and nothing of another sale", async () => {
    const sale = saleRow("INV-RP0002", [item("Unga", 1, 340), item("Soda", 1, 65)]);
    const other = saleRow("INV-RP0003", [item("Soda", 1, 65)]);
    await put("sales", sale, other);
    await put("payments", pay(sale, 405, SOLD), pay(other, 65, SOLD));
    const at = SOLD + DAY;
    const back = giveBack(sale, [item("Soda", 1, 65)], 65, at);
    const undone = giveBack(sale, [item("Unga", 1, 340)], 340, at + 1, { deleted_at: at + 5 });
    // The other sale's refund was written at the same moment: it is not this return's.
    const theirs = giveBack(other, [item("Soda", 1, 65)], 65, at);
    await put("returns", back, undone, theirs);
    await put("payments",
      pay(sale, 65, at, { direction: "out", created_at: at, note: "Refund INV-RP0002" }),
      pay(other, 65, at, { direction: "out", created_at: at, method: "mpesa", note: "Refund INV-RP0003" }),
      pay(sale, 340, at + 1, { direction: "out", created_at: at + 1, deleted_at: at + 5 }));
    const r = await receipt(sale.receipt_token);
    expect(r).toMatchObject({ paid_with_sale: 405, paid_later: [], returned: 65 });
    expect(r.returns).toEqual([
      { returned_at: at, total: 65, refund: 65, refund_method: "cash", items: [{ name: "Soda", qty: 1, unit: "pc" }], back: [{ method: "cash", amount: 65, code_end: null, expires_at: null }] },
    ]);
  });

  it("finds a customer's refund, which names the customer and not the sale, and says the sale is on an account", async () => {
    const customer = record(shop, { name: "Achieng", phone: "", email: "", notes: "", custom: {}, price_level: "", credit_limit: null });
    await put("customers", customer);
    const sale = saleRow("INV-RP0004", [item("Sukari", 2, 150)], { customer_id: customer.id, customer_name: "Achieng" });
    await put("sales", sale);
    await put("payments", pay(sale, 300, SOLD, { customer_id: customer.id }), pay(null, 100, SOLD + DAY, { customer_id: customer.id }));
    const at = SOLD + 2 * DAY;
    await put("returns", giveBack(sale, [item("Sukari", 1, 150)], 150, at));
    await put("payments", pay(null, 150, at, { direction: "out", customer_id: customer.id, created_at: at, method: "mpesa" }));
    const r = await receipt(sale.receipt_token);
    expect(r).toMatchObject({ sale: { has_customer: true }, paid_with_sale: 300, paid_later: [] });
    expect(r.returns.map((x: { back: unknown }) => x.back)).toEqual([[{ method: "mpesa", amount: 150, code_end: null, expires_at: null }]]);
  });
});
