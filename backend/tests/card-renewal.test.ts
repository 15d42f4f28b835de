// Value a return puts back on a gift card that has expired since: the helper's till gives the
// card a new end and the backend stores it, written by the app's own writers and pushed as the
// app pushes; a helper's other changes to a stored card, a renewal nobody's return made, or an
// end beyond the shop's validity are refused with a code the interface translates, whoever
// sends them, and change nothing; the backend's overspent mark stays its own; the owner may.
import "fake-indexeddb/auto";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { currentDb } from "../../web/data/db";
import { receiptToken } from "../../web/data/receipt-token";
import { syncRefusalKey } from "../../web/data/scheduler/status";
import { pushOutbox } from "../../web/data/sync";
import { giftCardExpiry, recordReturn } from "../../web/lib/selling";
import { helperPhone } from "./tills/phone";
import { anonClient, caughtUp, joinAsHelper, newBusiness, record, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string };
let owner: Who;
let none: Who;
let some: Who;
let stranger: Who;
let anonymous: Who;
let shop: string;
const DAY = 86_400_000;
const MONTHS = 6;

const tray = (qty: number) => ({ product_id: null, name: "Tray", unit: "pc", factor: 1, qty, price: 200, line_total: qty * 200 });
const later = (row: Record<string, unknown>, change: Record<string, unknown>) => ({ ...row, ...change, updated_at: Date.now() + 1000 });

async function write(who: SupabaseClient, table: string, row: Record<string, unknown>): Promise<string | null> {
  const { error } = await who.from(table).upsert([row]);
  return error ? error.message : null;
}
const stored = async (table: string, id: string) =>
  (await sql(`SELECT to_jsonb(x) AS r FROM public.${table} x WHERE business_id = $1 AND id = $2`, [shop, id]))[0]?.r as Record<string, unknown>;
const cards = async () => sql("SELECT to_jsonb(x) AS r FROM public.gift_cards x WHERE business_id = $1 ORDER BY id", [shop]);

/** A card that ended `endsIn` ms from now (negative: already), and a walk-in sale of three trays it paid 400 of. */
async function saleByCard(endsIn: number): Promise<{ card: Record<string, unknown>; sale: Record<string, unknown> }> {
  const code = Array.from({ length: 8 }, () => "34679ACDEFGHJKMNPQRTUVWXY"[Math.floor(Math.random() * 25)]).join("");
  const card = record(shop, { code, value: 1000, sale_id: null, customer_id: null, customer_name: "", phone: "", expires_at: Date.now() + endsIn, status: "active", note: "", issued_at: Date.now() - 30 * DAY, created_by: "Mama" });
  const sale = record(shop, {
    kind: "sale", status: "open", number: `INV-CR${String(Math.floor(Math.random() * 9000) + 1000)}`, customer_id: null, customer_name: "", items: [tray(3)],
    subtotal: 600, vat_rate: 0, vat_amount: 0, total: 600, sold_at: Date.now() - 10 * DAY, created_by: "Mama",
  });
  sale.receipt_token = receiptToken(shop, sale.id as string);
  const pay = (amount: number, extra: Record<string, unknown>) =>
    record(shop, { direction: "in", customer_id: null, supplier_id: null, sale_id: sale.id, purchase_id: null, amount, method: "cash", reference: "", note: "", paid_at: sale.sold_at, ...extra });
  for (const [table, row] of [
    ["gift_cards", card],
    ["payments", pay(400, { method: "gift_card", reference: code, gift_card_id: card.id })],
    ["payments", pay(200, {})],
    ["sales", sale],
  ] as const) {
    expect(await write(owner.client, table, row), table).toBeNull();
  }
  return { card, sale };
}

beforeAll(async () => {
  [owner, none, some, stranger] = await Promise.all(["cr-owner", "cr-none", "cr-some", "cr-stranger"].map((t) => signedIn(t)));
  const anon = anonClient();
  const { data, error } = await anon.auth.signInAnonymously();
  expect(error).toBeNull();
  anonymous = { client: anon, userId: data.user!.id };
  shop = await newBusiness(owner.client, "Duka la Zawadi");
  await newBusiness(stranger.client, "Duka Jirani");
  await newBusiness(anonymous.client, "Kibanda");
  await joinAsHelper(owner.client, shop, none.client, "Juma");
  await joinAsHelper(owner.client, shop, some.client, "Akinyi");
  const settings = {
    country: "KE",
    gift_card_months: MONTHS,
    helpers: { [none.userId]: { name: "Juma", can: { credit: false, prices: false, expenses: false, products: false } }, [some.userId]: { name: "Akinyi" } },
  };
  expect(await write(owner.client, "businesses", { id: shop, name: "Duka la Zawadi", created_at: 1, updated_at: Date.now(), deleted_at: null, currency: "KES", settings })).toBeNull();
  for (const h of [none, some]) await caughtUp(shop, h.userId);
});

describe("a gift card expired since it paid", () => {
  let renewed: Record<string, unknown>;

  it("gets its new end from a helper's return, and no other change nor a renewal nobody's return made", async () => {
    const { card, sale } = await saleByCard(-DAY);
    const phone = await helperPhone(none, shop, "Juma");
    const ret = await recordReturn({ sale_id: sale.id as string, items: [tray(2)], refund: 400 });
    const end = giftCardExpiry(MONTHS, ret.created_at)!;
    expect((await currentDb().gift_cards.get(card.id as string))?.expires_at).toBe(end);
    // The network goes while the return is sent: the renewed card waits with it rather than be
    // judged without it (and refused, and undone).
    const down: typeof phone.remote = {
      ...phone.remote,
      async pushActs() {
        throw new Error("connection reset");
      },
    };
    expect((await pushOutbox(down, phone.db)).failed.map((f) => f.message)).toContain("connection reset");
    expect((await stored("gift_cards", card.id as string)).expires_at).toBe(card.expires_at);
    expect(await stored("returns", ret.id)).toBeUndefined();
    expect((await phone.db.outbox.toArray()).map((r) => r.table)).toEqual(expect.arrayContaining(["gift_cards", "returns"]));

    const asStored = await stored("gift_cards", card.id as string);
    const attempts: [string, () => Record<string, unknown>][] = [
      ["an end five years on", () => later(asStored, { expires_at: end + 5 * 365 * DAY })],
      ["no end, while the shop's cards expire", () => later(asStored, { expires_at: null })],
      ["the end moved and the value raised", () => later(asStored, { expires_at: end, value: 5000 })],
      ["the end moved and the code changed", () => later(asStored, { expires_at: end, code: "ACDE3467" })],
      ["an end moved back", () => later(asStored, { expires_at: Number(asStored.expires_at) - DAY })],
    ];
    const before = await cards();
    for (const [who, caller] of [["the helper who made the return", none], ["another helper", some], ["a member of another shop", stranger], ["an anonymous session with a shop", anonymous]] as const) {
      for (const [what, row] of [...attempts, ["the end a return would give, by someone else", () => later(asStored, { expires_at: end })] as const]) {
        if (caller === none && what.startsWith("the end a return")) continue;
        const message = await write(caller.client, "gift_cards", row());
        expect({ who, what, refused: message !== null }).toEqual({ who, what, refused: true });
        expect({ who, what, translated: syncRefusalKey(message!) !== null }).toEqual({ who, what, translated: true });
        if (caller === none || caller === some) expect({ who, what, code: message }).toEqual({ who, what, code: "owner_only" });
      }
    }
    expect(await cards()).toEqual(before);

    // The phone's own renewal lands at its next push.
    expect((await phone.push()).failed).toEqual([]);
    expect(await phone.db.outbox.count()).toBe(0);
    renewed = await stored("gift_cards", card.id as string);
    expect([Number(renewed.expires_at), Number(renewed.overspent), renewed.value]).toEqual([end, 0, 1000]);

    // The receipt link says where the money went and until when, never the card's whole code.
    const receipt = (await anonClient().rpc("get_receipt", { p_token: sale.receipt_token })).data;
    expect(receipt.returns).toEqual([
      expect.objectContaining({ total: 400, refund: 400, refund_method: "gift_card", back: [{ method: "gift_card", amount: 400, code_end: String(card.code).slice(-4), expires_at: end }] }),
    ]);
    expect(JSON.stringify(receipt)).not.toContain(String(card.code));
  });

  it("is not renewed when it was still running, nor brought back once void", async () => {
    const { card, sale } = await saleByCard(DAY);
    const phone = await helperPhone(none, shop, "Juma");
    await recordReturn({ sale_id: sale.id as string, items: [tray(1)], refund: 200 });
    expect((await phone.push()).failed).toEqual([]);
    const asStored = await stored("gift_cards", card.id as string);
    expect(asStored.expires_at).toEqual(card.expires_at);
    expect(await write(none.client, "gift_cards", later(asStored, { expires_at: Number(card.expires_at) + 30 * DAY }))).toBe("owner_only");
    expect(await write(owner.client, "gift_cards", later(asStored, { status: "void" }))).toBeNull();
    const voided = await stored("gift_cards", card.id as string);
    expect(await write(none.client, "gift_cards", later(voided, { status: "active", expires_at: Number(card.expires_at) + 30 * DAY }))).toBe("owner_only");
    expect(await write(none.client, "gift_cards", later(voided, { expires_at: Number(card.expires_at) + 30 * DAY }))).toBe("owner_only");
  });

  it("keeps the overspent mark the backend's own, and leaves the owner free", async () => {
    // The renewal sent again with a mark of the device's own: the same card, the mark worked out again.
    expect(await write(none.client, "gift_cards", later(renewed, { overspent: 777 }))).toBeNull();
    expect(Number((await stored("gift_cards", renewed.id as string)).overspent)).toBe(0);
    const end = Number(renewed.expires_at) + 5 * 365 * DAY;
    expect(await write(owner.client, "gift_cards", later(renewed, { expires_at: end }))).toBeNull();
    expect(Number((await stored("gift_cards", renewed.id as string)).expires_at)).toBe(end);
  });
});
