// Acts that happen once per record, sent by two devices that had not synced, as the devices'
// pushes send them: a stocktake keeps its first approval and the corrections of that one, and
// an approval beats a cancelling; a layaway's standing completion beats its cancelling; a gift
// card spent past its value on two devices keeps both payments and is marked by the backend, and
// so is a sale whose returns on two devices brought back more than it sold. Rows kept out are stamped anew, so the device that sent them pulls what stayed.
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { newBusiness, record, signedIn, sql } from "./helpers";

let owner: { client: SupabaseClient; userId: string };
let helper: { client: SupabaseClient; userId: string };
let biz: string;

beforeAll(async () => {
  owner = await signedIn("once-owner");
  helper = await signedIn("once-helper");
  biz = await newBusiness(owner.client, "Duka la Mara Moja");
  const { data: code } = await owner.client.rpc("create_invite", { p_business: biz });
  expect((await helper.client.rpc("accept_invite", { p_code: code, p_name: "Baraka" })).error).toBeNull();
});

async function push(table: string, ...rows: Record<string, unknown>[]): Promise<void> {
  const { error } = await owner.client.from(table).upsert(rows);
  expect(error).toBeNull();
}

async function stored<R = Record<string, unknown>>(table: string, id: string): Promise<R & { server_updated_at: string }> {
  const [row] = await sql(`SELECT * FROM public.${table} WHERE business_id = $1 AND id = $2`, [biz, id]);
  return row as R & { server_updated_at: string };
}

const at = (t: number) => ({ created_at: t, updated_at: t });

describe("a stocktake approved on two devices", () => {
  const stocktake = (id: string, t: number, over: Record<string, unknown> = {}) =>
    ({ ...record(biz, at(t)), id, name: "Shelf", scope: { kind: "all" }, status: "counting", started_at: 1, result: null, approved_at: null, approved_by: "", note: "", created_by: "Amani", ...over });
  const correction = (id: string, stocktakeId: string, product: string, qty: number, t: number) =>
    ({ ...record(biz, at(t)), id, product_id: product, qty, reason: "stocktake", ref_id: stocktakeId, note: "Stocktake: Shelf", moved_at: t, created_by: "Amani", expires_at: null, batch: "" });

  it("keeps the first approval to arrive and its corrections, whichever is newer", async () => {
    const id = crypto.randomUUID();
    await push("stocktakes", stocktake(id, 1000));
    // The first device: its approval, then its corrections (stocktakes are sent first).
    await push("stocktakes", stocktake(id, 2000, { status: "approved", approved_at: 2000, result: [{ product_id: "soda", counted: 400 }] }));
    const [x, y, z] = [crypto.randomUUID(), crypto.randomUUID(), crypto.randomUUID()];
    await push("stock_movements", correction(x, id, "soda", -97, 2000), correction(y, id, "bread", -1, 2000));
    const before = await stored("stocktakes", id);

    // The second device approved later with other counts: the same correction ids, one more.
    await push("stocktakes", stocktake(id, 3000, { status: "approved", approved_at: 3000, result: [{ product_id: "soda", counted: 407 }] }));
    await push("stock_movements", correction(x, id, "soda", -90, 3000), correction(z, id, "milk", 5, 3000));

    const kept = await stored<{ approved_at: string; result: unknown }>("stocktakes", id);
    expect(Number(kept.approved_at)).toBe(2000);
    expect(kept.result).toEqual([{ product_id: "soda", counted: 400 }]);
    expect(kept.server_updated_at > before.server_updated_at).toBe(true);
    const moves = await sql<{ id: string; qty: string; deleted_at: string | null }>(
      "SELECT id, qty, deleted_at FROM stock_movements WHERE business_id = $1 AND ref_id = $2", [biz, id]);
    const byId = new Map(moves.map((m) => [m.id, m]));
    expect(Number(byId.get(x)!.qty)).toBe(-97);
    expect(byId.get(x)!.deleted_at).toBeNull();
    expect(byId.get(y)!.deleted_at).toBeNull();
    // Stored, so the device that sent it pulls it, but as deleted: it moves no stock.
    expect(Number(byId.get(z)!.deleted_at)).toBe(3000);

    // A cancelling sent later still leaves the approval.
    await push("stocktakes", stocktake(id, 9000, { status: "cancelled" }));
    expect((await stored("stocktakes", id)).status).toBe("approved");
  });

  it("lets an approval win over a cancelling that arrived first, even when older", async () => {
    const id = crypto.randomUUID();
    await push("stocktakes", stocktake(id, 1000));
    await push("stocktakes", stocktake(id, 5000, { status: "cancelled" }));
    await push("stocktakes", stocktake(id, 4000, { status: "approved", approved_at: 4000, result: [] }));
    const kept = await stored<{ status: string; updated_at: string }>("stocktakes", id);
    expect(kept.status).toBe("approved");
    expect(Number(kept.updated_at)).toBeGreaterThanOrEqual(5000);
  });
});

describe("a layaway cancelled on one device and paid off on another", () => {
  async function layawayWithSale(saleStatus = "open") {
    const layawayId = crypto.randomUUID();
    const saleId = crypto.randomUUID();
    const layaway = (t: number, over: Record<string, unknown>) =>
      ({ ...record(biz, at(t)), id: layawayId, number: "L-AB0001", customer_id: "c1", customer_name: "Achieng", phone: "", items: [], total: 420, due_at: null, status: "open", sale_id: null, cancel_fee: 0, note: "", made_at: 1000, closed_at: null, created_by: "Amani", ...over });
    await push("layaways", layaway(1000, {}));
    await push("sales", { ...record(biz, at(2000)), id: saleId, kind: "sale", number: "INV-CD0001", customer_id: "c1", customer_name: "Achieng", items: [], total: 420, status: saleStatus, layaway_id: layawayId, sold_at: 2000 });
    return { layawayId, saleId, layaway };
  }

  it("keeps the completion over a cancelling sent later", async () => {
    const { layawayId, saleId, layaway } = await layawayWithSale();
    await push("layaways", layaway(2000, { status: "completed", sale_id: saleId, closed_at: 2000 }));
    const before = await stored("layaways", layawayId);
    await push("layaways", layaway(3000, { status: "cancelled", cancel_fee: 20, closed_at: 3000 }));
    const kept = await stored("layaways", layawayId);
    expect(kept).toMatchObject({ status: "completed", sale_id: saleId });
    expect(kept.server_updated_at > before.server_updated_at).toBe(true);
  });

  it("takes the completion over a cancelling that arrived first, even when older", async () => {
    const { layawayId, saleId, layaway } = await layawayWithSale();
    await push("layaways", layaway(3000, { status: "cancelled", closed_at: 3000 }));
    await push("layaways", layaway(2000, { status: "completed", sale_id: saleId, closed_at: 2000 }));
    const kept = await stored<{ status: string; updated_at: string }>("layaways", layawayId);
    expect(kept.status).toBe("completed");
    expect(Number(kept.updated_at)).toBe(3000);
  });

  it("lets a layaway whose sale was voided be cancelled", async () => {
    const { layawayId, saleId, layaway } = await layawayWithSale("void");
    await push("layaways", layaway(2000, { status: "completed", sale_id: saleId, closed_at: 2000 }));
    await push("layaways", layaway(3000, { status: "cancelled", closed_at: 3000 }));
    expect((await stored("layaways", layawayId)).status).toBe("cancelled");
  });
});

describe("a gift card spent on two devices", () => {
  async function card(client: SupabaseClient, business: string, value = 1000) {
    const row = { ...record(business, at(1000)), id: crypto.randomUUID(), code: "ACDE3479", value, sale_id: null, customer_id: null, customer_name: "", phone: "", expires_at: null, status: "active", note: "", issued_at: 1000, created_by: "Amani" };
    expect((await client.from("gift_cards").upsert([row])).error).toBeNull();
    return row;
  }
  const spend = (business: string, cardId: string, amount: number, direction = "in") =>
    ({ ...record(business, at(2000)), direction, customer_id: null, supplier_id: null, sale_id: null, purchase_id: null, amount, method: "gift_card", reference: "ACDE3479", note: "", paid_at: 2000, created_by: "Baraka", layaway_id: null, gift_card_id: cardId });

  it("keeps both payments and marks the card with what was spent past its value, whatever a device sends", async () => {
    const c = await card(owner.client, biz);
    const first = spend(biz, c.id, 700);
    await push("payments", first);
    expect(Number((await stored("gift_cards", c.id)).overspent)).toBe(0);
    const before = await stored("gift_cards", c.id);
    // The helper's phone spends 700 too; the card keeps the time of its last change.
    expect((await helper.client.from("payments").upsert([spend(biz, c.id, 700)])).error).toBeNull();
    const marked = await stored<{ overspent: string; updated_at: string }>("gift_cards", c.id);
    expect(Number(marked.overspent)).toBe(400);
    expect(Number(marked.updated_at)).toBe(1000);
    expect(marked.server_updated_at > before.server_updated_at).toBe(true);
    const [{ n }] = await sql<{ n: string }>("SELECT count(*) AS n FROM payments WHERE business_id = $1 AND gift_card_id = $2", [biz, c.id]);
    expect(Number(n)).toBe(2);

    // A device's own figure for the mark is worked out again.
    await push("gift_cards", { ...c, updated_at: 5000, overspent: 0 });
    expect(Number((await stored("gift_cards", c.id)).overspent)).toBe(400);
    // Money put back, and a spending taken off (its sale voided), lower it.
    await push("payments", spend(biz, c.id, 150, "out"));
    expect(Number((await stored("gift_cards", c.id)).overspent)).toBe(250);
    await push("payments", { ...first, deleted_at: 6000, updated_at: 6000 });
    expect(Number((await stored("gift_cards", c.id)).overspent)).toBe(0);
  });

  it("whose sale was voided on one device and which was spent on another is marked with all that was spent on it, whichever arrives first", async () => {
    const cardSale = (t: number, over: Record<string, unknown> = {}): Record<string, unknown> =>
      ({ ...record(biz, at(t)), kind: "sale", status: "open", number: "INV-AM0007", customer_id: null, customer_name: "", items: [{ product_id: null, name: "Gift card ACDE3479", unit: "", factor: 1, qty: 1, price: 1000, line_total: 1000 }], subtotal: 1000, vat_rate: 0, vat_amount: 0, total: 1000, receipt_token: crypto.randomUUID().replace(/-/g, "").slice(0, 20), sold_at: t, ...over });
    for (const voidFirst of [true, false]) {
      const sale = cardSale(1000);
      await push("sales", sale);
      const c = await card(owner.client, biz);
      await push("gift_cards", { ...c, sale_id: sale.id as string, updated_at: 1001 });
      const voided = [
        () => push("sales", { ...sale, status: "void", updated_at: 3000 }),
        () => push("gift_cards", { ...c, sale_id: sale.id as string, status: "void", updated_at: 3000 }),
      ];
      const spent = () => push("payments", spend(biz, c.id, 700));
      if (voidFirst) for (const write of voided) await write();
      await spent();
      if (!voidFirst) for (const write of voided) await write();
      expect({ voidFirst, overspent: Number((await stored("gift_cards", c.id)).overspent) }).toEqual({ voidFirst, overspent: 700 });
      // Its sale restored, the card is worth its value again.
      await push("sales", { ...sale, status: "open", updated_at: 4000 });
      expect({ voidFirst, overspent: Number((await stored("gift_cards", c.id)).overspent) }).toEqual({ voidFirst, overspent: 0 });
    }
    // A card voided by itself was paid for: what was spent on it is within its value.
    const lost = await card(owner.client, biz);
    await push("payments", spend(biz, lost.id, 300));
    await push("gift_cards", { ...lost, status: "void", updated_at: 5000 });
    expect(Number((await stored("gift_cards", lost.id)).overspent)).toBe(0);
  });

  it("is not marked by payments of another business that name its id", async () => {
    const c = await card(owner.client, biz, 100);
    const other = await signedIn("once-other");
    const otherBiz = await newBusiness(other.client, "Duka Jingine");
    expect((await other.client.from("payments").upsert([spend(otherBiz, c.id, 5000)])).error).toBeNull();
    expect(Number((await stored("gift_cards", c.id)).overspent)).toBe(0);
  });
});

describe("a sale returned on two devices", () => {
  const sugar = (qty: number) => ({ product_id: "p-sugar", name: "Sugar", unit: "kg", factor: 1, qty, price: 100, line_total: qty * 100 });
  const bread = { product_id: "p-bread", name: "Bread", unit: "pc", factor: 1, qty: 1, price: 50, line_total: 50 };
  const sale = (over: Record<string, unknown> = {}): Record<string, unknown> =>
    ({ ...record(biz, at(1000)), kind: "sale", status: "open", number: "INV-AM0042", customer_id: null, customer_name: "", items: [sugar(2), bread], subtotal: 250, vat_rate: 0, vat_amount: 0, total: 250, receipt_token: crypto.randomUUID().replace(/-/g, "").slice(0, 20), sold_at: 1000, ...over });
  const giveBack = (saleId: string, items: Record<string, unknown>[], t = 2000) =>
    ({ ...record(biz, at(t)), sale_id: saleId, customer_id: null, sale_number: "INV-AM0042", items, total: items.reduce((s, l) => s + (l.line_total as number), 0), refund: 0, refund_method: null, note: "", returned_at: t, created_by: "Baraka" });
  const mark = async (id: string) => Number((await stored("sales", id)).returned_over);

  it("keeps both returns and marks the sale with what came back past what it sold, whatever a device sends", async () => {
    const s = sale();
    await push("sales", s);
    const first = giveBack(s.id as string, [sugar(2)]);
    await push("returns", first);
    expect(await mark(s.id as string)).toBe(0);
    const before = await stored("sales", s.id as string);
    // The helper's till took the same two back, and the bread: only the sugar came back twice.
    expect((await helper.client.from("returns").upsert([giveBack(s.id as string, [sugar(2), bread])])).error).toBeNull();
    const marked = await stored<{ returned_over: string; updated_at: string }>("sales", s.id as string);
    expect(Number(marked.returned_over)).toBe(200);
    expect(Number(marked.updated_at)).toBe(1000);
    expect(marked.server_updated_at > before.server_updated_at).toBe(true);
    const [{ n }] = await sql<{ n: string }>("SELECT count(*) AS n FROM returns WHERE business_id = $1 AND sale_id = $2", [biz, s.id]);
    expect(Number(n)).toBe(2);

    // A device's own figure for the mark is worked out again; a return undone lowers it.
    await push("sales", { ...s, updated_at: 5000, returned_over: 0 });
    expect(await mark(s.id as string)).toBe(200);
    await push("returns", { ...first, deleted_at: 6000, updated_at: 6000 });
    expect(await mark(s.id as string)).toBe(0);
  });

  it("voided on one device and returned on another is marked with all that came back, whichever arrives first", async () => {
    for (const voidFirst of [true, false]) {
      const s = sale();
      const back = giveBack(s.id as string, [sugar(1)]);
      if (voidFirst) {
        await push("sales", { ...s, status: "void", updated_at: 3000 });
        await push("returns", back);
      } else {
        await push("returns", back);
        await push("sales", s);
        expect({ voidFirst, over: await mark(s.id as string) }).toEqual({ voidFirst, over: 0 });
        await push("sales", { ...s, status: "void", updated_at: 3000 });
      }
      expect({ voidFirst, over: await mark(s.id as string) }).toEqual({ voidFirst, over: 100 });
    }
  });

  it("is not marked by returns of another business that name its id", async () => {
    const s = sale();
    await push("sales", s);
    const other = await signedIn("once-returns-other");
    const otherBiz = await newBusiness(other.client, "Duka Jingine");
    expect((await other.client.from("returns").upsert([{ ...giveBack(s.id as string, [sugar(5)]), business_id: otherBiz }])).error).toBeNull();
    expect(await mark(s.id as string)).toBe(0);
  });
});
