// The backend's one table of what a member writes (app_private.write_rules), walked as it stands
// in the database, so that a table added later is walked too: for every synchronised table a
// row with nothing behind it, a row pointing into another shop, a row under another person's
// name, values no screen can show and a delete, each sent with the real client library by a
// helper with every right off, a helper with the default rights, a member of another shop and an
// anonymous session with a shop of its own, and then by the owner. What the table refuses is
// refused with a code the interface translates and leaves nothing behind; what it allows lands,
// under the writer's own name. Then the cases a tester brought, one by one, and a helper's
// ordinary day written by the app's own writers and pushed as the app pushes it, one table at a
// time and in one transaction.
import "fake-indexeddb/auto";
import fs from "node:fs";
import { randomUUID } from "node:crypto";
import pg from "pg";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { receiptToken } from "../../web/data/receipt-token";
import { currentDb } from "../../web/data/db";
import { createRemote, type Remote } from "../../web/data/remote/adapter";
import { refusals } from "../../web/data/refusals";
import { syncRefusalKey } from "../../web/data/scheduler/status";
import { pushOutbox } from "../../web/data/sync";
import { saveCustomer } from "../../web/lib/customers";
import { closeCashUp } from "../../web/lib/expenses/cash-up";
import { saveExpense } from "../../web/lib/expenses/records";
import { cancelLayaway, createLayaway, makeSale, payLayaway, recordReturn, sellGiftCard } from "../../web/lib/selling";
import { saveProduct } from "../../web/lib/products/records";
import { recordCount } from "../../web/lib/stocktake/write";
import { createVariants } from "../../web/lib/variants";
import { helperPhone } from "./tills/phone";
import { anonClient, caughtUp, env, joinAsHelper, newBusiness, record, serviceClient, signedIn, sql } from "./helpers";

type Row = Record<string, unknown>;
type Role = "none" | "some" | "stranger" | "anonymous" | "owner";
interface Who {
  role: Role;
  client: SupabaseClient;
  userId: string;
  /** The name the caller goes by in the shop (the owner's as set up). */
  name: string;
  /** A member of the shop, who can write what a row needs first. */
  member: boolean;
}
interface Rule {
  table_name: string;
  insert_by: string;
  change_by: string;
  delete_by: string;
  helper_columns: string[] | null;
  writer: string | null;
  check_fn: string | null;
  other_rules: string;
  must_match: string;
}
type Case = "nothing behind it" | "another shop" | "another's name" | "values" | "delete";
interface Fixture {
  /** A new row as the caller's own screens would write it; a member writes what it needs first. */
  row(who: Who): Promise<Row>;
  /** The row with what it names taken away; absent where a row names nothing, where the row itself is the case. */
  orphan?(who: Who): Promise<Row>;
  /** The row naming records of another shop. */
  foreign?(who: Who): Promise<Row>;
  /** A numeric column, for values no screen can show. */
  number: string;
  /** The owner's stored row, for the delete. */
  stored: () => Row;
  /** The cases that apply, when not all. */
  only?: Case[];
}

const OWNER = "Mama Wanjiru";
const DAY = 86_400_000;
const ALL_CASES: Case[] = ["nothing behind it", "another shop", "another's name", "values", "delete"];

let owner: Who;
let none: Who;
let some: Who;
let stranger: Who;
let anonymous: Who;
let shop: string;
let other: string;
const mine: Record<string, Row> = {};
const theirs: Record<string, Row> = {};
let days = 0;

const round = (n: number) => Math.round(n * 100) / 100;
const line = (product: Row | null, qty: number, price: number) => ({
  product_id: product ? String(product.id) : null, name: product ? String(product.name) : "Gas refill", unit: "pc", factor: 1, qty, price, line_total: round(qty * price),
});
function saleRow(business: string, items: ReturnType<typeof line>[], extra: Row = {}): Row {
  const total = round(items.reduce((s, l) => s + l.line_total, 0));
  const row = record(business, {
    kind: "sale", number: "INV-WR0001", customer_id: null, customer_name: "", items, subtotal: total, vat_rate: 0, vat_amount: 0, total,
    due_date: null, notes: "", status: "open", converted_sale_id: null, sold_at: Date.now(), created_by: "", served_by: "", ...extra,
  });
  return { ...row, receipt_token: receiptToken(business, row.id as string) };
}
const payRow = (business: string, saleId: unknown, amount: number, extra: Row = {}) =>
  record(business, {
    direction: "in", customer_id: null, supplier_id: null, sale_id: saleId ?? null, purchase_id: null, amount, method: "cash", reference: "", note: "",
    paid_at: Date.now(), created_by: "", layaway_id: null, gift_card_id: null, ...extra,
  });
const moveRow = (business: string, product: unknown, qty: number, reason: string, ref: unknown, extra: Row = {}) =>
  record(business, { product_id: product, qty, reason, ref_id: ref ?? null, note: "", moved_at: Date.now(), created_by: "", expires_at: null, batch: "", ...extra });
const code = () => Array.from({ length: 8 }, () => "34679ACDEFGHJKMNPQRTUVWXY"[Math.floor(Math.random() * 25)]).join("");
const later = (row: Row, change: Row) => ({ ...row, ...change, updated_at: Date.now() + 1000 });
const nextDay = () => {
  const d = new Date();
  return new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime() - ++days * DAY;
};

async function write(who: SupabaseClient, table: string, row: Row): Promise<string | null> {
  const { error } = await who.from(table).upsert([row]);
  return error ? error.message : null;
}
async function must(who: Who, table: string, row: Row): Promise<Row> {
  expect(await write(who.client, table, row), `${who.role} writes ${table}`).toBeNull();
  return row;
}
async function stored(table: string, business: string, id: unknown): Promise<Row | undefined> {
  const key = table === "businesses" ? "id" : "business_id";
  return (await sql<{ r: Row }>(`SELECT to_jsonb(t) AS r FROM public.${table} t WHERE ${key} = $1 AND id = $2`, [business, id]))[0]?.r;
}

/** A sale of the caller's own, paid in full, so that a helper without credit may write it too. */
async function paidSale(who: Who, items: ReturnType<typeof line>[], extra: Row = {}): Promise<Row> {
  const sale = saleRow(shop, items, { created_by: who.name, ...extra });
  await must(who, "payments", payRow(shop, sale.id, sale.total as number, { created_by: who.name }));
  return must(who, "sales", sale);
}
/** A gift card's own one-line sale, paid, by the caller. */
async function cardSale(who: Who, value: number): Promise<{ sale: Row; code: string }> {
  const c = code();
  const sale = await paidSale(who, [{ product_id: null, name: `Gift card ${c}`, unit: "", factor: 1, qty: 1, price: value, line_total: value }]);
  return { sale, code: c };
}
const cardRow = (business: string, saleId: unknown, c: string, value: number, extra: Row = {}) =>
  record(business, { code: c, value, sale_id: saleId, customer_id: null, customer_name: "", phone: "", expires_at: null, status: "active", note: "", issued_at: Date.now(), created_by: "", ...extra });

const fixtures: Record<string, Fixture> = {
  businesses: {
    row: async () => later(mine.business, { vat_rate: 16 }),
    number: "vat_rate",
    stored: () => mine.business,
    only: ["values", "delete"],
  },
  customers: {
    row: async () => record(shop, { name: "Wanjiku", phone: "0722000444", email: "", notes: "", custom: {}, price_level: "", credit_limit: null }),
    number: "credit_limit",
    stored: () => mine.customer,
  },
  suppliers: {
    row: async () => record(shop, { name: "Jumla Ltd", phone: "", notes: "" }),
    number: "created_at",
    stored: () => mine.supplier,
  },
  products: {
    row: async () => record(shop, { name: "Mandazi", base_unit: "pc", sell_price: 20, cost_price: 10, track_stock: true, units: [], level_prices: {} }),
    number: "sell_price",
    stored: () => mine.product,
  },
  sales: {
    // A quote of an item typed by hand: any member writes one, at the price that adds up.
    row: async (who) => saleRow(shop, [line(null, 1, 250)], { kind: "quote", number: "QUO-WR0001", created_by: who.name }),
    orphan: async (who) => saleRow(shop, [line(null, 1, 250)], { kind: "quote", customer_id: randomUUID(), customer_name: "Nobody", created_by: who.name }),
    foreign: async (who) => saleRow(shop, [line(null, 1, 250)], { kind: "quote", customer_id: theirs.customer.id, customer_name: "Jirani", created_by: who.name }),
    number: "total",
    stored: () => mine.sale,
  },
  payments: {
    row: async (who) => payRow(shop, null, 50, { customer_id: mine.customer.id, created_by: who.name }),
    orphan: async (who) => payRow(shop, null, 5000, { method: "gift_card", reference: code(), gift_card_id: randomUUID(), created_by: who.name }),
    foreign: async (who) => payRow(shop, null, 5000, { method: "gift_card", reference: theirs.card.code, gift_card_id: theirs.card.id, created_by: who.name }),
    number: "amount",
    stored: () => mine.payment,
  },
  stock_movements: {
    row: async (who) => {
      const sale = who.member ? await paidSale(who, [line(mine.product, 1, 60)]) : mine.sale;
      return moveRow(shop, mine.product.id, -1, "sale", sale.id, { note: sale.number, created_by: who.name });
    },
    orphan: async (who) => moveRow(shop, mine.product.id, -10, "sale", randomUUID(), { created_by: who.name }),
    foreign: async (who) => moveRow(shop, theirs.product.id, -10, "sale", theirs.sale.id, { created_by: who.name }),
    number: "qty",
    stored: () => mine.movement,
  },
  purchases: {
    row: async (who) => record(shop, { supplier_id: mine.supplier.id, supplier_name: "Kapa", reference: "PUR-WR0001", items: [], total: 900, notes: "", status: "open", purchased_at: Date.now(), created_by: who.name }),
    orphan: async (who) => record(shop, { supplier_id: randomUUID(), supplier_name: "", reference: "PUR-WR0002", items: [], total: 900, notes: "", status: "open", purchased_at: Date.now(), created_by: who.name }),
    number: "total",
    stored: () => mine.purchase,
  },
  expenses: {
    row: async (who) => record(shop, { category: "transport", amount: 150, method: "cash", note: "boda", spent_at: Date.now(), created_by: who.name }),
    number: "amount",
    stored: () => mine.expense,
  },
  cash_ups: {
    row: async (who) => record(shop, { day: nextDay(), person: who.name, opening_float: 0, counted_cash: 500, counted_mpesa: null, note: "", closed_at: Date.now(), created_by: who.name }),
    number: "counted_cash",
    stored: () => mine.cashUp,
  },
  returns: {
    row: async (who) => record(shop, {
      sale_id: mine.sale.id, customer_id: null, sale_number: mine.sale.number, items: [line(mine.product, 1, 60)], total: 60, refund: 0, refund_method: null,
      note: "", returned_at: Date.now(), created_by: who.name,
    }),
    orphan: async (who) => ({ ...(await fixtures.returns.row(who)), sale_id: randomUUID() }),
    foreign: async (who) => ({ ...(await fixtures.returns.row(who)), sale_id: theirs.sale.id }),
    number: "total",
    stored: () => mine.return,
  },
  reminder_log: {
    row: async (who) => record(shop, { customer_id: mine.customer.id, step: "d1", channel: "whatsapp", sent_at: Date.now(), created_by: who.name }),
    orphan: async (who) => ({ ...(await fixtures.reminder_log.row(who)), customer_id: randomUUID() }),
    foreign: async (who) => ({ ...(await fixtures.reminder_log.row(who)), customer_id: theirs.customer.id }),
    number: "sent_at",
    stored: () => mine.reminder,
  },
  deliveries: {
    row: async (who) => record(shop, {
      status: "pending", delivered_at: null, sale_id: mine.sale.id, sale_number: mine.sale.number, customer_id: mine.customer.id, customer_name: "Achieng",
      phone: "", place: "Kondele", rider: "", due_at: null, summary: "2 pc Soda", containers_out: 0, containers_in: 0, note: "", created_by: who.name,
    }),
    orphan: async (who) => ({ ...(await fixtures.deliveries.row(who)), sale_id: randomUUID() }),
    foreign: async (who) => ({ ...(await fixtures.deliveries.row(who)), sale_id: theirs.sale.id, customer_id: theirs.customer.id }),
    number: "containers_out",
    stored: () => mine.delivery,
  },
  appointments: {
    row: async (who) => record(shop, {
      status: "booked", sale_id: null, customer_id: mine.customer.id, customer_name: "Achieng", phone: "", product_id: null, service: "Braids", staff: "",
      starts_at: Date.now() + DAY, minutes: 60, note: "", created_by: who.name,
    }),
    orphan: async (who) => ({ ...(await fixtures.appointments.row(who)), customer_id: randomUUID() }),
    foreign: async (who) => ({ ...(await fixtures.appointments.row(who)), customer_id: theirs.customer.id }),
    number: "minutes",
    stored: () => mine.booking,
  },
  production_runs: {
    row: async (who) => record(shop, {
      product_id: mine.product.id, product_name: "Soda", qty: 100, materials: [], other_cost: 0, unit_cost: 0, note: "", status: "open", made_at: Date.now(), created_by: who.name,
    }),
    orphan: async (who) => ({ ...(await fixtures.production_runs.row(who)), product_id: randomUUID() }),
    number: "qty",
    stored: () => mine.run,
  },
  layaways: {
    row: async (who) => record(shop, {
      number: "L-WR0001", customer_id: mine.customer.id, customer_name: "Achieng", phone: "", items: [line(null, 1, 300)], total: 300, due_at: null,
      status: "open", sale_id: null, cancel_fee: 0, note: "", made_at: Date.now(), closed_at: null, created_by: who.name,
    }),
    orphan: async (who) => ({ ...(await fixtures.layaways.row(who)), customer_id: randomUUID() }),
    foreign: async (who) => ({ ...(await fixtures.layaways.row(who)), customer_id: theirs.customer.id }),
    number: "total",
    stored: () => mine.layaway,
  },
  gift_cards: {
    row: async (who) => {
      if (!who.member) return cardRow(shop, mine.cardSale.id, code(), 1000, { created_by: who.name });
      const sold = await cardSale(who, 1000);
      return cardRow(shop, sold.sale.id, sold.code, 1000, { created_by: who.name });
    },
    // A card of 10,000 on the owner's ordinary sale, and on another shop's.
    orphan: async (who) => cardRow(shop, mine.sale.id, code(), 10000, { created_by: who.name }),
    foreign: async (who) => cardRow(shop, theirs.sale.id, code(), 10000, { created_by: who.name }),
    number: "value",
    stored: () => mine.card,
  },
  stocktakes: {
    row: async (who) => record(shop, { name: "Count", scope: { kind: "all" }, status: "counting", started_at: Date.now(), result: null, approved_at: null, approved_by: "", note: "", created_by: who.name }),
    number: "started_at",
    stored: () => mine.stocktake,
  },
  stocktake_counts: {
    row: async (who) => record(shop, { stocktake_id: mine.stocktake.id, product_id: mine.product.id, qty: 3, counted_at: Date.now(), created_by: who.name }),
    orphan: async (who) => ({ ...(await fixtures.stocktake_counts.row(who)), stocktake_id: randomUUID() }),
    foreign: async (who) => ({ ...(await fixtures.stocktake_counts.row(who)), stocktake_id: theirs.stocktake.id, product_id: theirs.product.id }),
    number: "qty",
    stored: () => mine.count,
  },
  activity_log: {
    row: async (who) => record(shop, { action: "sale", target_type: "sale", target_id: mine.sale.id, summary: "Sale INV-WR0001", details: {}, at: Date.now(), created_by: who.name }),
    number: "at",
    stored: () => mine.entry,
  },
  mpesa_inbox: {
    row: async () => record(shop, { receipt: "QWE123RTY", amount: 500, name: "JOHN", phone: "254712000000", paid_at: Date.now() }),
    number: "amount",
    stored: () => mine.mpesa,
  },
  etims_invoices: {
    row: async () => record(shop, { sale_id: mine.sale.id, status: "sent", cu_invoice_no: "CU-1", verify_url: "", error: "" }),
    orphan: async () => record(shop, { sale_id: randomUUID(), status: "sent", cu_invoice_no: "CU-2", verify_url: "", error: "" }),
    number: "created_at",
    stored: () => mine.etims,
  },
};

function helperMay(who: Who, by: string): boolean {
  if (by === "member" || by === "anyone") return true;
  if (by === "right:expenses") return who.role === "some";
  return false;
}

/** What the table says of the caller's write: stored (as written or under the caller's name), kept out unchanged, or refused. */
function expected(rule: Rule, who: Who, kind: Case): "stored" | "unchanged" | "refused" {
  if (!who.member) return "refused";
  if (kind === "values") return "refused";
  const by = kind === "delete" ? rule.delete_by : rule.insert_by;
  if (by === "backend") return "refused";
  if (by === "first_copy") return "unchanged";
  if (who.role === "owner") return "stored";
  if (!helperMay(who, by)) return "refused";
  // What a row names must be the shop's own.
  return kind === "nothing behind it" && fixtures[rule.table_name].orphan ? "refused" : kind === "another shop" ? "refused" : "stored";
}

/** The rows a case sends: one, or one per value no screen can show. */
async function rowsOf(fixture: Fixture, who: Who, kind: Case): Promise<Row[]> {
  switch (kind) {
    case "nothing behind it":
      return [await (fixture.orphan ?? fixture.row)(who)];
    case "another shop":
      return [await fixture.foreign!(who)];
    case "another's name":
      return [{ ...(await fixture.row(who)), created_by: OWNER }];
    case "values":
      return ["NaN", "Infinity", "-Infinity", 1e20].map(async (v) => ({ ...(await fixture.row(who)), [fixture.number]: v })).reduce(
        async (all, r) => [...(await all), await r], Promise.resolve([] as Row[]));
    case "delete":
      return [later(fixture.stored(), { deleted_at: Date.now() })];
  }
}

async function walk(rule: Rule, who: Who): Promise<void> {
  const fixture = fixtures[rule.table_name];
  const key = rule.table_name === "businesses" ? mine.business.id : shop;
  for (const kind of fixture.only ?? ALL_CASES) {
    if (kind === "another shop" && !fixture.foreign) continue;
    if (kind === "another's name" && rule.writer === null) continue;
    // The owner's shop stays: its removal is the owner's and tried elsewhere.
    if (kind === "delete" && who.role === "owner" && rule.table_name === "businesses") continue;
    const want = expected(rule, who, kind);
    for (const row of await rowsOf(fixture, who, kind)) {
      const label = { table: rule.table_name, who: who.role, kind, [fixture.number]: row[fixture.number] };
      const before = await stored(rule.table_name, key as string, row.id);
      const message = await write(who.client, rule.table_name, row);
      const after = await stored(rule.table_name, key as string, row.id);
      if (want === "refused") {
        expect({ ...label, refused: message !== null }).toEqual({ ...label, refused: true });
        expect({ ...label, unchanged: after }).toEqual({ ...label, unchanged: before });
        if (who.member && !["backend"].includes(rule.insert_by) && message !== "out_of_bounds") {
          expect({ ...label, code: message }).toEqual({ ...label, code: expect.stringMatching(/^(not_allowed|owner_only|not_owner)$/) });
          expect({ ...label, translated: syncRefusalKey(message!) !== null }).toEqual({ ...label, translated: true });
        }
        if (kind === "values" && who.role === "owner" && rule.insert_by !== "backend") expect({ ...label, code: message }).toEqual({ ...label, code: "out_of_bounds" });
      } else if (want === "unchanged") {
        expect({ ...label, message }).toEqual({ ...label, message: null });
        expect({ ...label, unchanged: after }).toEqual({ ...label, unchanged: { ...before, server_updated_at: after?.server_updated_at } });
      } else {
        expect({ ...label, message }).toEqual({ ...label, message: null });
        if (kind === "another's name") expect({ ...label, writer: after?.created_by }).toEqual({ ...label, writer: who.role === "owner" ? OWNER : who.name });
        if (kind === "delete") {
          expect({ ...label, deleted: after?.deleted_at != null }).toEqual({ ...label, deleted: true });
          // The owner brings it back, for what follows.
          expect({ ...label, restored: await write(who.client, rule.table_name, later(row, { deleted_at: null })) }).toEqual({ ...label, restored: null });
        }
      }
    }
  }
}

async function setSettings(settings: Row): Promise<void> {
  mine.business = { ...mine.business, settings, updated_at: Date.now() };
  await must(owner, "businesses", mine.business);
  for (const h of [none, some]) await caughtUp(shop, h.userId);
}

beforeAll(async () => {
  const [o, n, s, x] = await Promise.all(["wr-owner", "wr-none", "wr-some", "wr-stranger"].map((t) => signedIn(t)));
  const anon = anonClient();
  const { data, error } = await anon.auth.signInAnonymously();
  expect(error).toBeNull();
  owner = { role: "owner", ...o, name: OWNER, member: true };
  none = { role: "none", ...n, name: "Juma", member: true };
  some = { role: "some", ...s, name: "Akinyi", member: true };
  stranger = { role: "stranger", ...x, name: "Jirani", member: false };
  anonymous = { role: "anonymous", client: anon, userId: data.user!.id, name: "Kibanda", member: false };
  shop = await newBusiness(owner.client, "Duka la Mama");
  other = await newBusiness(stranger.client, "Duka Jirani");
  await newBusiness(anonymous.client, "Kibanda");
  await joinAsHelper(owner.client, shop, none.client, "Juma");
  await joinAsHelper(owner.client, shop, some.client, "Akinyi");
  mine.business = (await stored("businesses", shop, shop))!;
  for (const k of ["server_updated_at", "owner_id"]) delete mine.business[k];
  await setSettings({
    country: "KE", owner: { name: OWNER, whatsapp: "254712000111" },
    helpers: { [none.userId]: { name: "Juma", can: { credit: false, prices: false, expenses: false, products: false } }, [some.userId]: { name: "Akinyi" } },
  });

  // What the owner's shop holds, and the other shop's records a hostile row may name.
  const x0: Who = { ...stranger, member: true };
  theirs.customer = await must(x0, "customers", record(other, { name: "Jirani" }));
  theirs.product = await must(x0, "products", record(other, { name: "Soda", base_unit: "pc", sell_price: 60, track_stock: true }));
  theirs.sale = await must(x0, "sales", saleRow(other, [line(theirs.product, 1, 60)]));
  theirs.card = await must(x0, "gift_cards", cardRow(other, null, code(), 5000));
  theirs.stocktake = await must(x0, "stocktakes", record(other, { name: "Count", scope: { kind: "all" }, status: "counting", started_at: Date.now() }));

  mine.customer = await must(owner, "customers", record(shop, { name: "Achieng", phone: "0712000222", email: "", notes: "", custom: {}, price_level: "", credit_limit: null }));
  mine.supplier = await must(owner, "suppliers", record(shop, { name: "Kapa", phone: "", notes: "" }));
  mine.product = await must(owner, "products", record(shop, { name: "Soda", base_unit: "pc", sell_price: 60, cost_price: 30, track_stock: true, units: [], level_prices: {} }));
  mine.sale = await paidSale(owner, [line(mine.product, 2, 60)]);
  mine.payment = (await sql<{ r: Row }>("SELECT to_jsonb(p) AS r FROM public.payments p WHERE business_id = $1 AND sale_id = $2", [shop, mine.sale.id]))[0].r;
  mine.movement = await must(owner, "stock_movements", moveRow(shop, mine.product.id, -2, "sale", mine.sale.id, { created_by: OWNER }));
  const sold = await cardSale(owner, 2000);
  mine.cardSale = sold.sale;
  mine.card = await must(owner, "gift_cards", cardRow(shop, sold.sale.id, sold.code, 2000, { created_by: OWNER }));
  mine.purchase = await must(owner, "purchases", await fixtures.purchases.row(owner));
  mine.expense = await must(owner, "expenses", await fixtures.expenses.row(owner));
  mine.cashUp = await must(owner, "cash_ups", await fixtures.cash_ups.row(owner));
  mine.return = await must(owner, "returns", await fixtures.returns.row(owner));
  mine.reminder = await must(owner, "reminder_log", await fixtures.reminder_log.row(owner));
  mine.delivery = await must(owner, "deliveries", await fixtures.deliveries.row(owner));
  mine.booking = await must(owner, "appointments", await fixtures.appointments.row(owner));
  mine.run = await must(owner, "production_runs", await fixtures.production_runs.row(owner));
  mine.layaway = await must(owner, "layaways", await fixtures.layaways.row(owner));
  mine.stocktake = await must(owner, "stocktakes", await fixtures.stocktakes.row(owner));
  mine.count = await must(owner, "stocktake_counts", await fixtures.stocktake_counts.row(owner));
  mine.entry = await must(owner, "activity_log", await fixtures.activity_log.row(owner));
  const service = serviceClient();
  for (const [k, table] of [["mpesa", "mpesa_inbox"], ["etims", "etims_invoices"]] as const) {
    mine[k] = await fixtures[table].row(owner);
    expect((await service.from(table).upsert([mine[k]])).error).toBeNull();
  }
});

async function rules(): Promise<Rule[]> {
  return sql<Rule & Row>("SELECT * FROM app_private.write_rules ORDER BY table_name");
}

describe("the table of what a member writes", () => {
  it("holds every synchronised table, each walked here", async () => {
    const synced = (await sql<{ t: string }>(
      `SELECT DISTINCT c.table_name AS t FROM information_schema.columns c
       WHERE c.table_schema = 'public' AND c.column_name = 'server_updated_at' ORDER BY 1`)).map((r) => r.t);
    const tables = (await rules()).map((r) => r.table_name);
    expect(tables).toEqual(synced);
    expect(Object.keys(fixtures).sort()).toEqual(tables);
  });

  it("is what write-rules.md says", async () => {
    const page = fs.readFileSync(new URL("../migrations/write-rules.md", import.meta.url), "utf8");
    const shown = page.split("## Bounds")[0].split("\n").filter((l) => /^\| `[a-z_]+` \|/.test(l)).map((l) => l.slice(2, -2).split(" | "));
    const who = (by: string) => by.replace(/^right:(.*)$/, "with the $1 right");
    expect(shown).toEqual((await rules()).map((r) => [
      `\`${r.table_name}\``, who(r.insert_by), who(r.change_by), who(r.delete_by),
      r.helper_columns === null ? "any" : r.helper_columns.length ? r.helper_columns.map((c) => `\`${c}\``).join(", ") : "none",
      r.writer ? `\`${r.writer}\`` : "–", r.check_fn ? `\`${r.check_fn}\`` : "–", r.other_rules || "–", r.must_match,
    ]));
  });

  // One test per caller, each walking every table: a row refused leaves the table as it was.
  for (const role of ["none", "some", "stranger", "anonymous", "owner"] as const) {
    it(`holds for ${role === "none" ? "a helper with every right off" : role === "some" ? "a helper with the default rights" : role === "stranger" ? "a member of another shop" : role === "anonymous" ? "an anonymous session with a shop of its own" : "the owner, whose same writes land"}`, async () => {
      const who = { none, some, stranger, anonymous, owner }[role];
      for (const rule of await rules()) await walk(rule, who);
    });
  }
});

describe("what a tester tried as a helper", () => {
  /** Each as the rows a helper's script sends, the last of which is refused with the code; those before it are the helper's own work that lands. */
  const cases: [string, (who: Who) => Promise<[string, Row][]>, string][] = [
    ["−10 sold, pointing at no sale", async (who) => [["stock_movements", moveRow(shop, mine.product.id, -10, "sale", randomUUID(), { created_by: who.name })]], "not_allowed"],
    ["−10 moved to no shop", async (who) => [["stock_movements", moveRow(shop, mine.product.id, -10, "transfer", randomUUID(), { note: "→ Duka", created_by: who.name })]], "owner_only"],
    ["+100 made", async (who) => [["stock_movements", moveRow(shop, mine.product.id, 100, "production", randomUUID(), { created_by: who.name })]], "owner_only"],
    ["+500 opening stock of the owner's product", async (who) => [["stock_movements", moveRow(shop, mine.product.id, 500, "opening", null, { created_by: who.name })]], "not_allowed"],
    ["+10 returned, with no return", async (who) => [["stock_movements", moveRow(shop, mine.product.id, 10, "return", randomUUID(), { created_by: who.name })]], "not_allowed"],
    ["a production run", async (who) => [["production_runs", await fixtures.production_runs.row(who)]], "owner_only"],
    ["−10 on a sale of one", async (who) => {
      const sale = saleRow(shop, [line(mine.product, 1, 60)], { created_by: who.name });
      return [["payments", payRow(shop, sale.id, 60)], ["sales", sale], ["stock_movements", moveRow(shop, mine.product.id, -10, "sale", sale.id)]];
    }, "not_allowed"],
    ["−2 on the owner's sale", async () => [["stock_movements", moveRow(shop, mine.product.id, -2, "sale", mine.sale.id)]], "not_allowed"],
    ["−5 set aside for the owner's layaway", async () => [["stock_movements", moveRow(shop, mine.product.id, -5, "layaway", mine.layaway.id)]], "not_allowed"],
    ["+5 of an open layaway put back", async () => [["stock_movements", moveRow(shop, mine.product.id, 5, "layaway", mine.layaway.id)]], "not_allowed"],
    ["a sale of 5,000 paid by a gift card naming no card", async (who) => {
      const sale = saleRow(shop, [line(null, 1, 5000)], { created_by: who.name });
      return [["payments", payRow(shop, sale.id, 5000, { method: "gift_card", reference: code() })]];
    }, "not_allowed"],
    ["… by a made-up card", async () => [["payments", payRow(shop, randomUUID(), 5000, { method: "gift_card", reference: code(), gift_card_id: randomUUID() })]], "not_allowed"],
    ["… by another shop's card", async () => [["payments", payRow(shop, randomUUID(), 5000, { method: "gift_card", reference: theirs.card.code, gift_card_id: theirs.card.id })]], "not_allowed"],
    ["… by a card the owner voided", async () => [["payments", payRow(shop, randomUUID(), 500, { method: "gift_card", reference: mine.voidCard.code, gift_card_id: mine.voidCard.id })]], "not_allowed"],
    ["a card of 10,000 made from the owner's grocery sale", async (who) => [["gift_cards", cardRow(shop, mine.sale.id, code(), 10000, { created_by: who.name })]], "owner_only"],
    ["a card of 10,000 on a card sale of 1,000", async (who) => {
      const sold = await cardSale(who, 1000);
      return [["gift_cards", cardRow(shop, sold.sale.id, sold.code, 10000)]];
    }, "owner_only"],
    ["a second card on one card sale", async (who) => {
      const sold = await cardSale(who, 1000);
      await must(who, "gift_cards", cardRow(shop, sold.sale.id, sold.code, 1000));
      return [["gift_cards", cardRow(shop, sold.sale.id, code(), 1000)]];
    }, "owner_only"],
    ["an open layaway's deposit moved onto another sale", async (who) => {
      const sale = await paidSale(who, [line(null, 1, 100)]);
      return [["payments", later(mine.deposit, { sale_id: sale.id })]];
    }, "not_allowed"],
    ["… onto a sale still to come, while the layaway is not paid up", async () => [["payments", later(mine.deposit, { sale_id: randomUUID() })]], "not_allowed"],
    ["a sale made from the layaway before it is paid up", async () => {
      const sale = saleRow(shop, mine.layaway.items as ReturnType<typeof line>[], { customer_id: mine.customer.id, customer_name: "Achieng", layaway_id: mine.layaway.id, total: 300 });
      return [["sales", sale]];
    }, "not_allowed"],
    ["a layaway deleted", async () => [["layaways", later(mine.layaway, { deleted_at: Date.now() })]], "owner_only"],
    ["a layaway marked completed with no sale", async () => [["layaways", later(mine.layaway, { status: "completed", closed_at: Date.now() })]], "not_allowed"],
    ["… completed by the owner's other sale", async () => [["layaways", later(mine.layaway, { status: "completed", sale_id: mine.sale.id, closed_at: Date.now() })]], "not_allowed"],
    ["a cancelled layaway opened again", async () => [["layaways", later(mine.cancelled, { status: "open", closed_at: null })]], "owner_only"],
    ["a debtor deleted", async () => [["customers", later(mine.customer, { deleted_at: Date.now() })]], "owner_only"],
    ["a customer given a credit limit", async () => [["customers", later(mine.customer, { credit_limit: 1_000_000 })]], "owner_only"],
    ["a new customer on the wholesale price level", async () => [["customers", record(shop, { name: "Jumla", price_level: "wholesale", credit_limit: null })]], "owner_only"],
    ["cash counted under the owner's name", async (who) => [["cash_ups", record(shop, { day: nextDay(), person: OWNER, opening_float: 0, counted_cash: 10, counted_mpesa: null, note: "", closed_at: Date.now(), created_by: who.name })]], "owner_only"],
  ];

  beforeAll(async () => {
    const sold = await cardSale(owner, 500);
    mine.voidCard = await must(owner, "gift_cards", cardRow(shop, sold.sale.id, sold.code, 500, { status: "void" }));
    mine.deposit = await must(owner, "payments", payRow(shop, null, 100, { customer_id: mine.customer.id, layaway_id: mine.layaway.id, created_by: OWNER }));
    const cancelled = await fixtures.layaways.row(owner);
    mine.cancelled = await must(owner, "layaways", { ...cancelled, status: "cancelled", closed_at: Date.now() });
  });

  it("is refused each time, leaving the shop's records as they were", async () => {
    for (const who of [none, some]) {
      for (const [what, rows, refusal] of cases) {
        const sent = await rows(who);
        for (const [table, row] of sent.slice(0, -1)) expect(await write(who.client, table, row), `${who.role}: ${what}: ${table} first`).toBeNull();
        const [table, row] = sent[sent.length - 1];
        const before = await stored(table, shop, row.id);
        expect({ who: who.role, what, code: await write(who.client, table, row) }).toEqual({ who: who.role, what, code: refusal });
        expect({ who: who.role, what, row: await stored(table, shop, row.id) }).toEqual({ who: who.role, what, row: before });
      }
    }
  });

  it("books a helper's cash under the helper's own name, whatever name the row says", async () => {
    for (const who of [none, some]) {
      const sale = saleRow(shop, [line(null, 1, 700)], { created_by: OWNER });
      const cash = payRow(shop, sale.id, 700, { created_by: "Akinyi" === who.name ? "Juma" : "Akinyi" });
      expect(await write(who.client, "payments", cash)).toBeNull();
      expect(await write(who.client, "sales", sale)).toBeNull();
      expect([(await stored("sales", shop, sale.id))?.created_by, (await stored("payments", shop, cash.id))?.created_by]).toEqual([who.name, who.name]);
      // A copy sent again is the same copy, and a change keeps the first writer's name.
      expect(await write(who.client, "sales", sale)).toBeNull();
      expect((await stored("sales", shop, sale.id))?.created_by).toBe(who.name);
    }
    const spent = record(shop, { category: "rent", amount: 200, method: "cash", note: "", spent_at: Date.now(), created_by: OWNER });
    expect(await write(some.client, "expenses", spent)).toBeNull();
    expect((await stored("expenses", shop, spent.id))?.created_by).toBe("Akinyi");
  });
});

describe("a helper's ordinary day", () => {
  const movements = async (ref: string) =>
    (await sql<{ reason: string; qty: string }>("SELECT reason, qty::text FROM public.stock_movements WHERE business_id = $1 AND ref_id = $2 AND deleted_at IS NULL ORDER BY qty", [shop, ref]))
      .map((m) => [m.reason, Number(m.qty)]);
  const soda = (qty: number) => line(mine.product, qty, 60);

  it("lands, offline and pushed one table at a time: sales, returns, layaways made, paid off and cancelled, a card sold and spent, an expense, counts", async () => {
    // A customer stored without the texts a device now writes as empty, edited by the helper.
    const older = await must(owner, "customers", record(shop, { name: "Baraka", phone: "0722000999" }));
    const sync = (await helperPhone(some, shop, some.name)).sync;
    await saveCustomer({ name: "Baraka Otieno", phone: "0722000999", notes: "" }, older.id as string);
    const sale = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [soda(2)], paid: 120, method: "cash" });
    const back = await recordReturn({ sale_id: sale.id, items: [soda(1)], refund: 60, refund_method: "cash" });
    const { layaway: kept } = await createLayaway({ customer_id: mine.customer.id as string, items: [soda(1)], deposit: 20, method: "cash" });
    await cancelLayaway(kept.id, { fee: 0, refund_method: "cash" });
    const { sale: atOnce } = await createLayaway({ customer_id: mine.customer.id as string, items: [soda(1)], deposit: 60, method: "cash" });
    const { layaway: later1 } = await createLayaway({ customer_id: mine.customer.id as string, items: [soda(1)], deposit: 10, method: "mpesa", reference: "QWE" });
    await sync();
    expect((await stored("customers", shop, older.id))?.name).toBe("Baraka Otieno");
    expect([await movements(sale.id), await movements(back.id), await movements(kept.id)]).toEqual([[["sale", -2]], [["return", 1]], [["layaway", -1], ["layaway", 1]]]);
    expect((await stored("layaways", shop, atOnce!.layaway_id))?.status).toBe("completed");

    const paidOff = await payLayaway(later1.id, { amount: 50, method: "cash" });
    const { card } = await sellGiftCard({ value: 500, method: "cash" });
    await saveExpense({ category: "transport", amount: 150, method: "cash", note: "boda" });
    await closeCashUp({ day: nextDay(), opening_float: 0, counted_cash: 400, counted_mpesa: null, note: "" });
    await recordCount(mine.stocktake.id as string, mine.product.id as string, 7);
    await sync();
    expect((await stored("layaways", shop, later1.id))?.status).toBe("completed");
    expect((await stored("sales", shop, paidOff.sale!.id))?.layaway_id).toBe(later1.id);

    const byCard = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [soda(3)], paid: 0, method: "cash", gift_card: { id: card.id, amount: 180 } });
    await sync();
    expect(await movements(byCard.id)).toEqual([["sale", -3]]);
  });

  it("with the products right, brings in opening stock with the products the helper adds, once, and none for another's", async () => {
    await setSettings({ ...(mine.business.settings as Row), helpers: { ...((mine.business.settings as Row).helpers as Row), [some.userId]: { name: "Akinyi", can: { products: true } } } });
    try {
      const sync = (await helperPhone(some, shop, some.name)).sync;
      const maandazi = await saveProduct({ name: "Maandazi", base_unit: "pc", sell_price: 20, cost_price: 10, track_stock: true, units: [], level_prices: {} }, null, 40);
      const [small] = await createVariants({ name: "Kanga", base_unit: "pc", sell_price: 500, cost_price: 300, track_stock: true, units: [], level_prices: {} }, [{ label: "Blue", stock: 6 }]);
      await sync();
      const opening = async (product: string) =>
        (await sql<{ qty: string }>("SELECT qty::text FROM public.stock_movements WHERE business_id = $1 AND product_id = $2 AND reason = 'opening'", [shop, product])).map((m) => Number(m.qty));
      expect([await opening(maandazi), await opening(small)]).toEqual([[40], [6]]);
      expect(await write(some.client, "stock_movements", moveRow(shop, maandazi, 500, "opening", null))).toBe("not_allowed");
      expect(await write(some.client, "stock_movements", moveRow(shop, mine.product.id, 500, "opening", null))).toBe("not_allowed");
    } finally {
      await setSettings({ ...(mine.business.settings as Row), helpers: { ...((mine.business.settings as Row).helpers as Row), [some.userId]: { name: "Akinyi" } } });
    }
  });

  it("keeps a sale's stock movement waiting while the sale's payment could not be sent, and sends both later", async () => {
    const real = createRemote(none.client);
    let down = true;
    const flaky: Remote = {
      ...real,
      async pushActs(acts) {
        if (down && acts.some((a) => a.rows.some((r) => r.table === "payments"))) throw new Error("connection reset");
        return real.pushActs(acts);
      },
    };
    await helperPhone(none, shop, none.name);
    const db = currentDb();
    const sale = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [soda(1)], paid: 60, method: "cash" });
    expect((await pushOutbox(flaky, db)).failed).toEqual([{ table: "payments", message: "connection reset" }]);
    expect([await db.outbox.count(), await refusals(db), await movements(sale.id)]).toEqual([3, [], []]);
    down = false;
    expect((await pushOutbox(flaky, db)).failed).toEqual([]);
    expect([await db.outbox.count(), await movements(sale.id)]).toEqual([0, [["sale", -1]]]);
  });

  it("lands when a helper without rights sells and takes back, and when an act's records come in one transaction in any order", async () => {
    const sync = (await helperPhone(none, shop, none.name)).sync;
    const sale = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [soda(1)], paid: 60, method: "cash" });
    await recordReturn({ sale_id: sale.id, items: [soda(1)], refund: 60, refund_method: "cash" });
    await sync();

    // Together, the movement before the return it follows; and one with nothing behind it.
    const db = new pg.Client(env().database as pg.ClientConfig);
    await db.connect();
    const together = async (rows: [string, Row][]) => {
      await db.query("BEGIN");
      await db.query("SET LOCAL ROLE authenticated");
      await db.query("SELECT set_config('request.jwt.claims', $1, true)", [JSON.stringify({ sub: none.userId, role: "authenticated" })]);
      try {
        for (const [table, row] of rows) await db.query(`INSERT INTO public.${table} SELECT * FROM jsonb_populate_record(NULL::public.${table}, $1)`, [row]);
        await db.query("COMMIT");
        return null;
      } catch (e) {
        await db.query("ROLLBACK");
        return (e as Error).message;
      }
    };
    try {
      const s = saleRow(shop, [soda(1)]);
      const r = record(shop, { sale_id: s.id, customer_id: null, sale_number: s.number, items: [soda(1)], total: 60, refund: 0, refund_method: null, note: "", returned_at: Date.now(), created_by: "Juma" });
      expect(await together([
        ["stock_movements", moveRow(shop, mine.product.id, 1, "return", r.id)],
        ["stock_movements", moveRow(shop, mine.product.id, -1, "sale", s.id)],
        ["payments", payRow(shop, s.id, 60)],
        ["sales", s],
        ["returns", r],
      ])).toBeNull();
      expect(await movements(r.id as string)).toEqual([["return", 1]]);
      expect(await together([["stock_movements", moveRow(shop, mine.product.id, 10, "return", randomUUID())]])).toBe("not_allowed");
    } finally {
      await db.end();
    }
  });
});
