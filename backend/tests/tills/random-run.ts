// A seeded run of three tills whose clocks are off, a little or far past what the backend
// believes, and that have pushed once already (their clock measured) or never, each selling,
// voiding, taking goods back, keeping goods on layaway, paying off and cancelling them and
// taking payments of debts through the project's writers, in pages opened afresh or going on,
// and syncing in any order through a network that fails before a request or loses its answer
// after the backend committed. After the tills have settled, no act may stand by halves and
// every till holds what the backend holds.
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { currentDb } from "../../../web/data/db";
import { cancelLayaway, createLayaway, makeSale, payLayaway, recordCustomerPayment, recordReturn, voidSale } from "../../../web/lib/selling";
import { seeded, signedIn } from "../helpers";
import { backendRows, CUSTOMER, expectEveryTillAsBackend, halfActs, shopWithTills, sugar, type Owner, type TillClock } from "./shop";

const STEPS = 36;
const MINUTE = 60_000;
/** Clocks a till may have besides one drawn up to ten minutes either way. */
const CLOCKS = [0, 20_000, -20_000, 10 * MINUTE, -10 * MINUTE, 6 * MINUTE, 30 * MINUTE, -120 * MINUTE];

function drawClock(next: () => number): TillClock {
  const offset = next() < 0.5 ? Math.round((next() * 2 - 1) * 10 * MINUTE) : CLOCKS[Math.floor(next() * CLOCKS.length)];
  return { offset, measured: next() < 0.5 };
}

function clockLabel(c: TillClock): string {
  return `${c.offset > 0 ? "+" : ""}${Math.round(c.offset / 1000)} s${c.measured ? " measured" : ""}`;
}

async function randomRun(seed: number, owner: Owner): Promise<void> {
  const next = seeded(seed);
  const pick = <T>(list: readonly T[]): T => list[Math.floor(next() * list.length)];
  const clocks = [0, 1, 2].map(() => drawClock(next));
  const shop = await shopWithTills(clocks, owner);
  const label = `seed ${seed}, clocks ${clocks.map(clockLabel).join(", ")}`;

  const known = async (table: "sales" | "layaways" | "payments") => (await currentDb().table(table).toArray()) as Record<string, never>[];
  // Half the time the one made last by its till's clock: often one a fast till has just made.
  const pickRecent = <T extends Record<string, never>>(list: T[]): T | undefined =>
    next() < 0.5 ? list.sort((a, b) => Number(b.created_at) - Number(a.created_at))[0] : pick(list);
  const openSale = async () => pickRecent((await known("sales")).filter((s) => s.kind === "sale" && s.status === "open" && s.deleted_at == null && !s.layaway_id));
  const openLayaway = async () => pickRecent((await known("layaways")).filter((l) => l.status === "open" && l.deleted_at == null));
  const qty = () => 1 + Math.floor(next() * 3);
  // The payments each void took away: whatever came after, none may count as paid in.
  const voidedPayments = new Set<string>();

  const acts: [number, () => Promise<unknown>][] = [
    [6, () => makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [sugar(qty())], paid: 300, method: "cash" })],
    [3, () => makeSale({ kind: "sale", customer_id: CUSTOMER, customer_name: "Achieng", items: [sugar(qty())], paid: 0, method: "cash" })],
    [4, async () => {
      const s = await openSale();
      if (!s) return;
      const paid = (await known("payments")).filter((p) => p.sale_id === s.id && p.deleted_at == null && !p.layaway_id).map((p) => p.id as string);
      await voidSale(s.id);
      for (const id of paid) voidedPayments.add(id);
    }],
    [3, async () => {
      const s = await openSale();
      if (s) await recordReturn({ sale_id: s.id, items: [sugar(1, (s.items as { price: number }[])[0].price)], refund: 100, refund_method: "cash" });
    }],
    [3, () => createLayaway({ customer_id: CUSTOMER, items: [sugar(qty())], deposit: 100, method: "cash" })],
    [4, async () => {
      const l = await openLayaway();
      if (l) await payLayaway(l.id, { amount: next() < 0.6 ? Number(l.total) - 100 : 50, method: "cash" });
    }],
    [2, async () => {
      const l = await openLayaway();
      if (l) await cancelLayaway(l.id, { fee: 0, refund_method: "cash" });
    }],
    [2, () => recordCustomerPayment(CUSTOMER, { amount: 150, method: "mpesa", reference: "QX1" })],
  ];
  const syncs: [number, (i: number) => Promise<unknown>][] = [
    [7, (i) => shop.trySync(i, shop.tills[i].remote)],
    [2, (i) => shop.trySync(i, shop.tills[i].failing(1 + Math.floor(next() * 3), false))],
    [2, (i) => shop.trySync(i, shop.tills[i].failing(1 + Math.floor(next() * 3), true))],
    // The answers for what a sale or a layaway changes besides its payments, lost.
    [2, (i) => shop.trySync(i, shop.tills[i].losing(["sales", "layaways", "stock_movements", "returns"]))],
  ];
  const steps = [...acts.map(([w, act]) => [w, async (i: number) => (await shop.on(i, { samePage: next() < 0.3 }), act())] as const), ...syncs];
  const total = steps.reduce((s, [w]) => s + w, 0);
  for (let n = 0; n < STEPS; n++) {
    let r = next() * total;
    const [, step] = steps.find(([w]) => (r -= w) < 0) ?? steps[0];
    // A writer refuses what the screens would not offer (more than a layaway owes, a sale
    // voided meanwhile): the till goes on.
    await step(Math.floor(next() * 3)).catch(() => {});
  }

  await shop.syncAll();
  expect(await halfActs(shop.business), label).toEqual([]);
  const paidIn = (await backendRows(shop.business, "payments")).filter((p) => voidedPayments.has(p.id) && p.deleted_at == null);
  expect(paidIn.map((p) => `payment ${p.id} of a voided sale still paid in`), label).toEqual([]);
  await expectEveryTillAsBackend(shop, label);
}

/** The seeded runs of `seeds`, one test each, with the owner's account shared between them. */
export function describeRandomRuns(seeds: readonly number[]): void {
  let owner: Owner;
  beforeAll(async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    owner = await signedIn("random-tills");
  });
  afterAll(() => vi.useRealTimers());

  // Never tried again: a run that passes only the second time hides a fault.
  describe("tills with clocks off, measured or not", { timeout: 300_000, retry: 0 }, () => {
    it.each(seeds)("end every act whole and hold what the backend holds (seed %i)", (seed) => randomRun(seed, owner));
  });
}
