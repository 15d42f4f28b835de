// A seeded run of three tills whose clocks are up to ten minutes off, each selling, voiding,
// taking goods back, keeping goods on layaway, paying off and cancelling them and taking
// payments of debts through the project's writers, and syncing in any order through a network
// that fails before a request or loses its answer after the backend committed. After the tills
// have settled, no act may stand by halves and every till holds what the backend holds.
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { currentDb } from "../../../web/data/db";
import type { Remote } from "../../../web/data/remote/adapter";
import { cancelLayaway, createLayaway, makeSale, payLayaway, recordCustomerPayment, recordReturn, voidSale } from "../../../web/lib/selling";
import { seeded, signedIn } from "../helpers";
import { CUSTOMER, expectEveryTillAsBackend, halfActs, shopWithTills, sugar, type Owner } from "./shop";

const STEPS = 36;
const SKEW = 600_000;

/** A remote whose `nth` request of acts fails: before it is sent, or (`lost`) after the backend committed it. */
function failingAt(remote: Remote, nth: number, lost: boolean): Remote {
  let calls = 0;
  return {
    ...remote,
    async pushActs(acts) {
      if (++calls !== nth) return remote.pushActs(acts);
      if (!lost) throw new Error("connection reset before sending");
      await remote.pushActs(acts);
      throw new Error("connection reset before the answer");
    },
  };
}

async function randomRun(seed: number, owner: Owner): Promise<void> {
  const next = seeded(seed);
  const pick = <T>(list: readonly T[]): T => list[Math.floor(next() * list.length)];
  const offsets = [0, 1, 2].map(() => Math.round((next() * 2 - 1) * SKEW));
  const shop = await shopWithTills(offsets, owner);
  const label = `seed ${seed}, clocks ${offsets.map((o) => `${o > 0 ? "+" : ""}${Math.round(o / 1000)} s`).join(", ")}`;

  const known = async (table: "sales" | "layaways") => (await currentDb().table(table).toArray()) as Record<string, never>[];
  const openSale = async () => pick((await known("sales")).filter((s) => s.kind === "sale" && s.status === "open" && s.deleted_at == null && !s.layaway_id));
  const openLayaway = async () => pick((await known("layaways")).filter((l) => l.status === "open" && l.deleted_at == null));
  const qty = () => 1 + Math.floor(next() * 3);

  const acts: [number, () => Promise<unknown>][] = [
    [6, () => makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [sugar(qty())], paid: 300, method: "cash" })],
    [3, () => makeSale({ kind: "sale", customer_id: CUSTOMER, customer_name: "Achieng", items: [sugar(qty())], paid: 0, method: "cash" })],
    [4, async () => {
      const s = await openSale();
      if (s) await voidSale(s.id);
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
    [8, (i) => shop.trySync(i, shop.tills[i].remote)],
    [2, (i) => shop.trySync(i, failingAt(shop.tills[i].remote, 1 + Math.floor(next() * 3), false))],
    [2, (i) => shop.trySync(i, failingAt(shop.tills[i].remote, 1 + Math.floor(next() * 3), true))],
  ];
  const steps = [...acts.map(([w, act]) => [w, async (i: number) => (await shop.on(i), act())] as const), ...syncs];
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

  describe("tills with clocks up to ten minutes off", { timeout: 300_000 }, () => {
    it.each(seeds)("end every act whole and hold what the backend holds (seed %i)", (seed) => randomRun(seed, owner));
  });
}
