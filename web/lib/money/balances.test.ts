import { describe, expect, it } from "vitest";
import { customerBalances, dueBuckets, giftCardLineName, inTimeOrder, isGiftCardSale, roundMoney, type PaymentLike, type ReturnLike, type SaleLike } from "./index";

let seq = 0;
function sale(over: Partial<SaleLike>): SaleLike {
  return { id: `s${++seq}`, kind: "sale", status: "open", customer_id: null, items: [], total: 0, sold_at: seq, deleted_at: null, ...over };
}
function pay(over: Partial<PaymentLike>): PaymentLike {
  return { id: `p${++seq}`, direction: "in", amount: 0, customer_id: null, supplier_id: null, sale_id: null, layaway_id: null, deleted_at: null, ...over };
}
function ret(saleId: string, total: number, over: Partial<ReturnLike> = {}): ReturnLike {
  return { id: `r${++seq}`, sale_id: saleId, total, items: [], deleted_at: null, ...over };
}
const card = (code = "K7M3QX9D") => [{ product_id: null, name: giftCardLineName(code), unit: "", factor: 1, qty: 1, price: 0, line_total: 0 }];
const view = (b: ReturnType<typeof customerBalances>) => ({
  customers: Object.fromEntries(b.customers),
  outstanding: Object.fromEntries(b.outstanding),
  totalOwed: b.totalOwed,
});

describe("customer balances", () => {
  it("spends a customer's payments on the oldest sales first", () => {
    const older = sale({ customer_id: "c", total: 100, sold_at: 10 });
    const newer = sale({ customer_id: "c", total: 50, sold_at: 20 });
    // The newer sale comes first in the list and the payment was taken with it at the till.
    const result = customerBalances([newer, older], [pay({ customer_id: "c", sale_id: newer.id, amount: 50 })]);
    expect(view(result)).toEqual({
      customers: { c: { billed: 150, paid: 50, balance: 100 } },
      outstanding: { [older.id]: 50, [newer.id]: 50 },
      totalOwed: 100,
    });
  });

  it("keeps walk-in sales to their own payments and adds their unpaid part to what is owed", () => {
    const walkIn = sale({ total: 80 });
    const paidUp = sale({ total: 30 });
    const refunded = sale({ total: 40 });
    const result = customerBalances(
      [walkIn, paidUp, refunded],
      [
        pay({ sale_id: walkIn.id, amount: 50 }),
        pay({ sale_id: paidUp.id, amount: 30 }),
        pay({ sale_id: refunded.id, amount: 40 }),
        pay({ sale_id: refunded.id, amount: 10, direction: "out" }),
        pay({ sale_id: walkIn.id, amount: 30, deleted_at: 5 }),
      ],
    );
    expect(view(result)).toEqual({ customers: {}, outstanding: { [walkIn.id]: 30, [refunded.id]: 10 }, totalOwed: 40 });
  });

  it("counts a customer's pool once whatever sale it names, and credit does not lower what others owe", () => {
    const a1 = sale({ customer_id: "a", total: 100, sold_at: 1 });
    const b1 = sale({ customer_id: "b", total: 70, sold_at: 2 });
    const result = customerBalances(
      [a1, b1, sale({ customer_id: "a", kind: "quote", total: 999 }), sale({ customer_id: "a", status: "void", total: 999 }), sale({ customer_id: "a", total: 999, deleted_at: 1 })],
      [
        pay({ customer_id: "a", amount: 150 }),
        pay({ customer_id: "b", amount: 20.105 }),
        pay({ customer_id: "d", amount: 10 }),
        pay({ customer_id: "a", supplier_id: "x", direction: "out", amount: 500 }), // paid to a supplier: not the customer's
        pay({ customer_id: "b", direction: "out", amount: 0.1 }), // a refund lowers what was paid
        pay({ amount: 5 }), // linked to nothing
      ],
    );
    expect(view(result)).toEqual({
      customers: {
        a: { billed: 100, paid: 150, balance: -50 },
        b: { billed: 70, paid: 20.01, balance: 49.99 },
        d: { billed: 0, paid: 10, balance: -10 },
      },
      outstanding: { [b1.id]: 49.99 },
      totalOwed: 49.99,
    });
  });

  it("leaves layaway deposits out until the layaway becomes a sale, then pays that sale with them", () => {
    const older = sale({ customer_id: "c", total: 100, sold_at: 1 });
    const fromLayaway = sale({ customer_id: "c", total: 300, sold_at: 2 });
    const deposits = [
      pay({ customer_id: "c", layaway_id: "L1", sale_id: fromLayaway.id, amount: 200 }),
      pay({ customer_id: "c", layaway_id: "L1", sale_id: fromLayaway.id, amount: 100 }),
      pay({ customer_id: "c", layaway_id: "L2", amount: 400 }), // a layaway still open
    ];
    const result = customerBalances([older, fromLayaway], [...deposits, pay({ customer_id: "c", amount: 60 })]);
    expect(view(result)).toEqual({
      customers: { c: { billed: 400, paid: 360, balance: 40 } },
      outstanding: { [older.id]: 40 },
      totalOwed: 40,
    });
    // The layaway sum of a walk-in sale counts for that sale alone.
    const walkIn = sale({ total: 300, sold_at: 3 });
    const alone = customerBalances([walkIn], [pay({ layaway_id: "L3", sale_id: walkIn.id, amount: 250 })]);
    expect(view(alone)).toEqual({ customers: {}, outstanding: { [walkIn.id]: 50 }, totalOwed: 50 });
  });

  it("takes live returns off the sale's total, never below 0", () => {
    const owed = sale({ customer_id: "c", total: 100, sold_at: 1 });
    const paid = sale({ customer_id: "c", total: 40, sold_at: 2 });
    const walkIn = sale({ total: 60, sold_at: 3 });
    const result = customerBalances(
      [owed, paid, walkIn],
      [pay({ customer_id: "c", sale_id: paid.id, amount: 40 }), pay({ sale_id: walkIn.id, amount: 60 }), pay({ sale_id: walkIn.id, direction: "out", amount: 20 })],
      [ret(owed.id, 100), ret(paid.id, 25), ret(paid.id, 999, { deleted_at: 7 }), ret(walkIn.id, 20), ret(walkIn.id, 80)],
    );
    // Whole return of a fully owed sale: the debt goes, nothing to refund; the 40 paid now
    // covers the 15 kept of the second sale and leaves 25 in credit.
    expect(view(result)).toEqual({
      customers: { c: { billed: 15, paid: 40, balance: -25 } },
      outstanding: {},
      totalOwed: 0,
    });
  });

  it("counts a payment that names only a customer's sale as that customer's, spent oldest first", () => {
    const older = sale({ customer_id: "c", total: 100, sold_at: 1 });
    const later = sale({ customer_id: "c", total: 300, sold_at: 2 });
    const voided = sale({ customer_id: "c", status: "void", total: 50, sold_at: 3 });
    const result = customerBalances(
      [later, older, voided],
      [
        pay({ sale_id: later.id, amount: 120 }), // recorded later on the sale's own page
        pay({ sale_id: later.id, amount: 20, direction: "out" }),
        pay({ sale_id: later.id, amount: 999, deleted_at: 4 }),
        pay({ sale_id: voided.id, amount: 50 }), // its sale no longer counts, nor does it
        pay({ customer_id: "c", amount: 30 }),
      ],
    );
    expect(view(result)).toEqual({
      customers: { c: { billed: 400, paid: 130, balance: 270 } },
      outstanding: { [later.id]: 270 },
      totalOwed: 270,
    });
  });

  it("pays a gift card sold with the money taken with it, so that an older debt stays owed and overdue", () => {
    const now = 10 * 86_400_000;
    const credit = sale({ customer_id: "c", total: 600, sold_at: now - 5 * 86_400_000, due_date: now - 86_400_000 });
    const cardSale = sale({ customer_id: "c", total: 1000, sold_at: now, items: card() });
    const result = customerBalances([cardSale, credit], [pay({ customer_id: "c", sale_id: cardSale.id, amount: 1000 })]);
    expect(view(result)).toEqual({ customers: { c: { billed: 1600, paid: 1000, balance: 600 } }, outstanding: { [credit.id]: 600 }, totalOwed: 600 });
    expect(dueBuckets([cardSale, credit], result.outstanding, now)).toEqual({ overdue: 600, dueThisWeek: 0 });
  });

  it("spends only what a card sale's own payments leave over oldest first", () => {
    const older = sale({ customer_id: "c", total: 300, sold_at: 1 });
    const cardSale = sale({ customer_id: "c", total: 500, sold_at: 2, items: card() });
    const unpaidCard = sale({ customer_id: "c", total: 200, sold_at: 3, items: card("AAAA4444") });
    const cases: [string, PaymentLike[], Record<string, number>, number][] = [
      // Paid more than the card at the till: the change left with the shop pays the old debt.
      ["more than the card", [pay({ customer_id: "c", sale_id: cardSale.id, amount: 650 })], { [older.id]: 150, [unpaidCard.id]: 200 }, 350],
      // Named only the sale (an older till), then a part taken back out.
      ["naming only the sale", [pay({ sale_id: cardSale.id, amount: 500 }), pay({ sale_id: cardSale.id, amount: 100, direction: "out" })], { [older.id]: 300, [cardSale.id]: 100, [unpaidCard.id]: 200 }, 600],
      // Money handed back to the customer since has lowered the pool the card is paid from.
      ["a pool lowered by a refund", [pay({ customer_id: "c", sale_id: cardSale.id, amount: 500 }), pay({ customer_id: "c", amount: 150, direction: "out" })], { [older.id]: 300, [cardSale.id]: 150, [unpaidCard.id]: 200 }, 650],
      // Another customer's money naming the card sale is theirs, not this customer's.
      ["another's money", [pay({ customer_id: "d", sale_id: cardSale.id, amount: 500 }), pay({ customer_id: "c", amount: 400 })], { [cardSale.id]: 400, [unpaidCard.id]: 200 }, 600],
      // A later payment on account settles the oldest first, the card sale's own taken out.
      ["a payment on account", [pay({ customer_id: "c", sale_id: cardSale.id, amount: 300 }), pay({ customer_id: "c", amount: 400 })], { [cardSale.id]: 100, [unpaidCard.id]: 200 }, 300],
    ];
    for (const [what, payments, outstanding, owed] of cases) {
      const result = customerBalances([unpaidCard, cardSale, older], payments);
      expect({ what, outstanding: view(result).outstanding, owed: result.customers.get("c")?.balance }).toEqual({ what, outstanding, owed });
    }
  });

  it("counts opening balances like sales and orders equal times as given", () => {
    const opening = sale({ customer_id: "c", kind: "opening", total: 500, sold_at: 5 });
    const same = sale({ customer_id: "c", total: 200, sold_at: 5 });
    const result = customerBalances([opening, same], [pay({ customer_id: "c", amount: 600 })]);
    expect(view(result).outstanding).toEqual({ [same.id]: 100 });
    const swapped = customerBalances([same, opening], [pay({ customer_id: "c", amount: 600 })]);
    expect(view(swapped).outstanding).toEqual({ [opening.id]: 100 });
  });
});

describe("time order of sales", () => {
  const at = (...times: number[]) => times.map((sold_at, i) => ({ sold_at, n: i }));
  it.each([
    ["already in order", at(1, 2, 2, 3), [0, 1, 2, 3]],
    ["ties keep the order given", at(5, 1, 5, 1, 3), [1, 3, 4, 0, 2]],
    ["newest first, ties still in the order given", at(9, 7, 7, 4, 4, 4, 1), [6, 3, 4, 5, 1, 2, 0]],
    ["far apart times", at(1_700_000_000_000 + 2 ** 33, 1_700_000_000_000, 1_700_000_000_000 + 70_000, 1_700_000_000_000), [1, 3, 2, 0]],
    ["times 2^50 apart", at(2 ** 50, 3, 2 ** 49 + 1, 3, 2 ** 48 + 7, 2 ** 48 + 6), [1, 3, 5, 4, 2, 0]],
    ["fractions fall back to the plain sort", at(2.5, 1, 2.5, 0.5), [3, 1, 0, 2]],
    ["nothing", at(), []],
  ])("%s", (_what, sales, order) => {
    expect(inTimeOrder(sales).map((s) => s.n)).toEqual(order);
  });

  it("settles the oldest sale first whatever order the list has", () => {
    const newer = sale({ customer_id: "c", total: 50, sold_at: 2_000_000 });
    const older = sale({ customer_id: "c", total: 100, sold_at: 1_000 });
    const result = customerBalances([newer, older], [pay({ customer_id: "c", amount: 100 })]);
    expect(Object.fromEntries(result.outstanding)).toEqual({ [newer.id]: 50 });
  });
});

/**
 * The rules read plainly: objects, a stable sort, a map per sum. The fast version must give
 * the same figures, to the last bit, on any shop.
 */
function plainBalances(sales: SaleLike[], payments: PaymentLike[], returns: ReturnLike[]) {
  const r = (x: number) => roundMoney(x);
  const pool = new Map<string, number>();
  const personLayaway = new Map<string, number>();
  const saleLayaway = new Map<string, number>();
  const direct = new Map<string, number>();
  const bump = (m: Map<string, number>, k: string, v: number) => m.set(k, r((m.get(k) ?? 0) + v));
  for (const p of payments) {
    if (p.deleted_at != null || (p.direction === "out" && p.supplier_id) || (p.layaway_id && !p.sale_id)) continue;
    const signed = p.direction === "in" ? p.amount : -p.amount;
    if (p.layaway_id && p.sale_id) {
      bump(saleLayaway, p.sale_id, signed);
      if (p.customer_id) bump(personLayaway, p.customer_id, signed);
    } else if (p.customer_id) bump(pool, p.customer_id, signed);
    else if (p.sale_id) bump(direct, p.sale_id, signed);
  }
  const isOwing = (s: SaleLike) => (s.kind === "sale" || s.kind === "opening") && s.status === "open" && s.deleted_at == null;
  // Paid naming only a customer's sale: that customer's money.
  for (const s of sales) if (isOwing(s) && s.customer_id && direct.has(s.id)) bump(pool, s.customer_id, direct.get(s.id)!);
  const returned = new Map<string, number>();
  for (const x of returns) if (x.deleted_at == null) bump(returned, x.sale_id, x.total);
  const owing = sales
    .filter(isOwing)
    .map((s) => ({ ...s, total: (returned.get(s.id) ?? 0) > 0 ? r(Math.max(s.total - returned.get(s.id)!, 0)) : s.total }))
    .sort((a, b) => a.sold_at - b.sold_at);
  const billed = new Map<string, number>();
  const left = new Map(pool);
  const outstanding = new Map<string, number>();
  // A customer's card sale takes its own payments from the pool first, oldest card first,
  // settled beside its layaway deposits.
  const settledFirst = new Map(saleLayaway);
  for (const s of owing) {
    if (!s.customer_id || !isGiftCardSale(s)) continue;
    let own = 0;
    for (const p of payments) {
      if (p.deleted_at != null || p.layaway_id || p.sale_id !== s.id || (p.direction === "out" && p.supplier_id)) continue;
      if (p.customer_id && p.customer_id !== s.customer_id) continue;
      own = r(own + (p.direction === "in" ? p.amount : -p.amount));
    }
    const poolLeft = left.get(s.customer_id) ?? 0;
    const take = Math.min(own, poolLeft, r(Math.max(s.total - (settledFirst.get(s.id) ?? 0), 0)));
    if (!(own > 0 && poolLeft > 0 && take > 0)) continue;
    left.set(s.customer_id, r(poolLeft - take));
    settledFirst.set(s.id, r((settledFirst.get(s.id) ?? 0) + take));
  }
  for (const s of owing) {
    const L = (s.customer_id ? settledFirst : saleLayaway).get(s.id) ?? 0;
    if (!s.customer_id) {
      const owed = r(s.total - L - (direct.get(s.id) ?? 0));
      if (owed > 0) outstanding.set(s.id, owed);
      continue;
    }
    bump(billed, s.customer_id, s.total);
    const rest = r(Math.max(s.total - L, 0));
    const take = Math.min(left.get(s.customer_id) ?? 0, rest);
    left.set(s.customer_id, r((left.get(s.customer_id) ?? 0) - take));
    if (r(rest - take) > 0) outstanding.set(s.id, r(rest - take));
  }
  const customers = new Map<string, { billed: number; paid: number; balance: number }>();
  let totalOwed = 0;
  for (const id of new Set([...pool.keys(), ...personLayaway.keys(), ...billed.keys()])) {
    const paid = pool.has(id) || personLayaway.has(id) ? r((pool.get(id) ?? 0) + (personLayaway.get(id) ?? 0)) : 0;
    const entry = { billed: billed.get(id) ?? 0, paid, balance: r((billed.get(id) ?? 0) - paid) };
    customers.set(id, entry);
    if (entry.balance > 0) totalOwed += entry.balance;
  }
  for (const s of owing) if (!s.customer_id && outstanding.has(s.id)) totalOwed += outstanding.get(s.id)!;
  return { customers, outstanding, totalOwed: r(totalOwed) };
}

describe("customer balances against the plain reading of the rules", () => {
  // A small seeded shop with everything that changes a figure: few customers, so that pools
  // run across many sales; equal and unsorted times; cents, half cents and refunds; layaways
  // attached and not; returns live, deleted and larger than the sale.
  function shop(seed: number, size: number) {
    let state = seed;
    const rnd = () => ((state = (state * 1_103_515_245 + 12_345) % 2_147_483_648) / 2_147_483_648);
    const pick = <T,>(list: T[]) => list[Math.floor(rnd() * list.length)];
    const money = () => pick([Math.round(rnd() * 50_000) / 100, Math.round(rnd() * 1000) / 1000, pick([1.005, 4.015, 2.675, 0.285, 0, 100])]);
    const people = ["a", "b", "c", "d", "e"];
    const sales = Array.from({ length: size }, (_, i) =>
      sale({
        id: `S${seed}-${i}`,
        kind: pick(["sale", "sale", "sale", "opening", "quote"]),
        status: pick(["open", "open", "open", "open", "void", "converted"]),
        deleted_at: rnd() < 0.05 ? 1 : null,
        customer_id: rnd() < 0.6 ? pick(people) : null,
        total: money(),
        sold_at: pick([Math.floor(rnd() * 40), Math.floor(rnd() * 2 ** 40), 1_700_000_000_000 + Math.floor(rnd() * 1000)]),
        // Gift cards sold, and lines that only look like one.
        items: rnd() < 0.25 ? card(pick(["K7M3QX9D", "K7M3QX9", "AAAA4444"])) : rnd() < 0.05 ? [...card(), ...card()] : [],
      }),
    );
    const someSale = () => (rnd() < 0.9 ? pick(sales).id : "gone");
    const payments = Array.from({ length: size * 2 }, () =>
      pay({
        direction: rnd() < 0.8 ? "in" : "out",
        amount: money(),
        deleted_at: rnd() < 0.05 ? 1 : null,
        customer_id: rnd() < 0.6 ? pick(people) : null,
        supplier_id: rnd() < 0.1 ? "sup" : null,
        sale_id: rnd() < 0.5 ? someSale() : null,
        layaway_id: rnd() < 0.15 ? "L" : null,
      }),
    );
    const returns = Array.from({ length: Math.floor(size / 4) }, () => ret(someSale(), money(), { deleted_at: rnd() < 0.2 ? 1 : null }));
    return { sales, payments, returns };
  }

  it.each([1, 2, 3, 4, 5, 6, 7, 8])("shop %i", (seed) => {
    const { sales, payments, returns } = shop(seed, 60);
    const expected = plainBalances(sales, payments, returns);
    const result = customerBalances(sales, payments, returns);
    expect(result.customers).toEqual(expected.customers);
    expect(result.outstanding).toEqual(expected.outstanding);
    expect(result.totalOwed).toBe(expected.totalOwed);
    // And with the sales already in time order, which takes the path without sorting.
    const sorted = [...sales].sort((x, y) => x.sold_at - y.sold_at);
    expect(customerBalances(sorted, payments, returns)).toEqual(plainBalances(sorted, payments, returns));
    // And newest first, as the live views hand them over.
    const newest = [...sales].sort((x, y) => y.sold_at - x.sold_at);
    expect(customerBalances(newest, payments, returns)).toEqual(plainBalances(newest, payments, returns));
  });

  it("gives the same figures across many calls naming ever new ids", () => {
    // Enough ids over small calls that the table of ids kept between calls starts again.
    for (let i = 0; i < 4000; i++) {
      const c = `c${i}`;
      const sales = [sale({ customer_id: c, total: 30, sold_at: 2 }), sale({ customer_id: c, total: 20, sold_at: 1 }), sale({ total: 9 })];
      const payments = [pay({ customer_id: c, amount: 25 }), pay({ sale_id: sales[2].id, amount: 4 }), pay({ sale_id: sales[0].id, amount: 1 })];
      expect(customerBalances(sales, payments)).toEqual(plainBalances(sales, payments, []));
    }
  });
});
