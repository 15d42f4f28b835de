import { customerBalances, roundMoney, supplierBalances, type Balances, type SupplierBalance } from "../money";
import type { SyncRecord, SyncTable } from "../../data/db";
import { LiveValue, type Diff, type Diffs, type LiveStore, type View } from "../../data/live-tables";

// The customers' and suppliers' balances, brought up to date for the records that changed. Each
// update works the balances out again with web/lib/money's own function, over just the records
// the change can reach, and puts the answer in place of the old entries: so the figures always
// equal the full computation, whatever its rules.

// Index buckets are short (a customer's records, a sale's payments): plain arrays.
type Ids = Map<unknown, string[]>;

function link(index: Ids, key: unknown, id: string): void {
  if (key == null || key === "") return;
  const list = index.get(key);
  if (list) list.push(id);
  else index.set(key, [id]);
}

function unlink(index: Ids, key: unknown, id: string): void {
  if (key == null || key === "") return;
  const list = index.get(key);
  if (!list) return;
  const i = list.lastIndexOf(id);
  if (i >= 0) list.splice(i, 1);
  if (list.length === 0) index.delete(key);
}

/** Index entries of a view's rows by some of their fields, following the view's diffs. */
class Keyed {
  constructor(
    readonly view: View,
    private readonly store: LiveStore,
    private readonly keys: [string, Ids][],
  ) {}

  /** Every row of the table (the live ones pass `isLive`), as it stands. */
  get rows(): Map<string, SyncRecord> {
    return this.store.table(this.view.table).rows;
  }

  /** The live row of that id. */
  get(id: string): SyncRecord | undefined {
    const r = this.rows.get(id);
    return r && isLive(r) ? r : undefined;
  }

  fill(rows: SyncRecord[]): void {
    for (const [, index] of this.keys) index.clear();
    for (const [field, index] of this.keys) for (const r of rows) link(index, r[field], r.id);
  }

  /** Applies the diffs; answers the records before and after, live ones only. */
  apply(diffs: Diff[] | undefined): SyncRecord[] {
    const touched: SyncRecord[] = [];
    for (const d of diffs ?? []) {
      if (d.before && isLive(d.before)) {
        for (const [field, index] of this.keys) unlink(index, d.before[field], d.before.id);
        touched.push(d.before);
      }
      if (d.after && isLive(d.after)) {
        for (const [field, index] of this.keys) link(index, d.after[field], d.after.id);
        touched.push(d.after);
      }
    }
    return touched;
  }

  /** The live rows of these ids, in the view's order. */
  inOrder(ids: Iterable<string>): SyncRecord[] {
    const list: SyncRecord[] = [];
    for (const id of ids) {
      const r = this.get(id);
      if (r) list.push(r);
    }
    return list.sort(this.view.order);
  }
}

const isLive = (r: SyncRecord) => r.deleted_at == null;

function cents(x: number): number {
  return Math.round(x * 100);
}

// ---------------------------------------------------------------------------------------------
// Customer balances

/** Past this share of all records, a change is worked out over everything again. */
const WHOLE_SHARE = 0.25;

export class BalancesValue extends LiveValue<Balances> {
  readonly tables: SyncTable[];
  private readonly salesByCustomer: Ids = new Map();
  private readonly paymentsByCustomer: Ids = new Map();
  private readonly paymentsBySale: Ids = new Map();
  private readonly returnsBySale: Ids = new Map();
  private readonly returnsByCustomer: Ids = new Map();
  private readonly s: Keyed;
  private readonly p: Keyed;
  private readonly r: Keyed;
  // totalOwed in whole cents: customers' positive balances plus walk-in sales still owed.
  private owedByCustomers = 0;
  private readonly walkInOwed = new Map<string, number>();
  private owedByWalkIns = 0;

  constructor(
    store: LiveStore,
    private readonly sales: View,
    private readonly payments: View,
    private readonly returns: View,
  ) {
    super(store);
    this.tables = ["sales", "payments", "returns"];
    this.inputs.push(sales, payments, returns);
    this.s = new Keyed(sales, store, [["customer_id", this.salesByCustomer]]);
    this.p = new Keyed(payments, store, [
      ["customer_id", this.paymentsByCustomer],
      ["sale_id", this.paymentsBySale],
    ]);
    this.r = new Keyed(returns, store, [
      ["sale_id", this.returnsBySale],
      ["customer_id", this.returnsByCustomer],
    ]);
  }

  protected build(): Balances {
    this.fill();
    return this.tally(customerBalances(this.sales.state.value! as never, this.payments.state.value! as never, this.returns.state.value! as never));
  }

  protected adopt(value: Balances): Balances {
    this.fill();
    return this.tally(value);
  }

  private fill(): void {
    this.s.fill(this.sales.state.value!);
    this.p.fill(this.payments.state.value!);
    this.r.fill(this.returns.state.value!);
  }

  private tally(result: Balances): Balances {
    this.owedByCustomers = 0;
    for (const entry of result.customers.values()) if (entry.balance > 0) this.owedByCustomers += cents(entry.balance);
    this.walkInOwed.clear();
    this.owedByWalkIns = 0;
    for (const [id, owed] of result.outstanding) {
      const sale = this.s.get(id);
      if (sale && !sale.customer_id) {
        this.walkInOwed.set(id, cents(owed));
        this.owedByWalkIns += cents(owed);
      }
    }
    return result;
  }

  protected update(value: Balances, diffs: Diffs): Balances {
    const customers = new Set<unknown>();
    const sales = new Set<string>();
    const seed = (r: SyncRecord, saleId: unknown) => {
      if (r.customer_id) customers.add(r.customer_id);
      if (typeof saleId === "string" && saleId) sales.add(saleId);
    };
    for (const r of this.s.apply(diffs.get("sales"))) seed(r, r.id);
    for (const r of this.p.apply(diffs.get("payments"))) seed(r, r.sale_id);
    for (const r of this.r.apply(diffs.get("returns"))) seed(r, r.sale_id);
    if (customers.size === 0 && sales.size === 0) return value;

    // Everything the change can reach: the customers' sales, payments and returns, and what
    // those name in turn, until nothing new comes in.
    const payments = new Set<string>();
    const returns = new Set<string>();
    let newCustomers = [...customers];
    let newSales = [...sales];
    const limit = WHOLE_SHARE * (this.s.rows.size + this.p.rows.size + this.r.rows.size);
    while (newCustomers.length || newSales.length) {
      const nextCustomers: unknown[] = [];
      const nextSales: string[] = [];
      const addCustomer = (c: unknown) => {
        if (c && !customers.has(c)) {
          customers.add(c);
          nextCustomers.push(c);
        }
      };
      const addSale = (s: unknown) => {
        if (typeof s === "string" && s && !sales.has(s)) {
          sales.add(s);
          nextSales.push(s);
        }
      };
      const takePayment = (id: string) => {
        if (payments.has(id)) return;
        payments.add(id);
        const p = this.p.get(id);
        if (!p) return;
        addCustomer(p.customer_id);
        addSale(p.sale_id);
      };
      const takeReturn = (id: string) => {
        if (returns.has(id)) return;
        returns.add(id);
        const r = this.r.get(id);
        if (!r) return;
        addCustomer(r.customer_id);
        addSale(r.sale_id);
      };
      for (const c of newCustomers) {
        for (const id of this.salesByCustomer.get(c) ?? []) addSale(id);
        for (const id of this.paymentsByCustomer.get(c) ?? []) takePayment(id);
        for (const id of this.returnsByCustomer.get(c) ?? []) takeReturn(id);
      }
      for (const s of newSales) {
        addCustomer(this.s.get(s)?.customer_id);
        for (const id of this.paymentsBySale.get(s) ?? []) takePayment(id);
        for (const id of this.returnsBySale.get(s) ?? []) takeReturn(id);
      }
      newCustomers = nextCustomers;
      newSales = nextSales;
      if (sales.size + payments.size + returns.size > limit) return this.build();
    }

    const part = customerBalances(this.s.inOrder(sales) as never, this.p.inOrder(payments) as never, this.r.inOrder(returns) as never);
    for (const c of customers) {
      const id = c as string;
      const old = value.customers.get(id);
      if (old && old.balance > 0) this.owedByCustomers -= cents(old.balance);
      const now = part.customers.get(id);
      if (now) {
        value.customers.set(id, now);
        if (now.balance > 0) this.owedByCustomers += cents(now.balance);
      } else value.customers.delete(id);
    }
    for (const id of sales) {
      const walkIn = this.walkInOwed.get(id);
      if (walkIn !== undefined) {
        this.owedByWalkIns -= walkIn;
        this.walkInOwed.delete(id);
      }
      const owed = part.outstanding.get(id);
      if (owed === undefined) {
        value.outstanding.delete(id);
        continue;
      }
      value.outstanding.set(id, owed);
      const sale = this.s.get(id);
      if (sale && !sale.customer_id) {
        this.walkInOwed.set(id, cents(owed));
        this.owedByWalkIns += cents(owed);
      }
    }
    // The maps are brought up to date where they stand (copying every sale still owed at each
    // save would cost more than the save); the result itself is new, so readers see a change.
    return { customers: value.customers, outstanding: value.outstanding, totalOwed: roundMoney((this.owedByCustomers + this.owedByWalkIns) / 100) };
  }
}

// ---------------------------------------------------------------------------------------------
// Supplier balances

export class SupplierBalancesValue extends LiveValue<Map<string, SupplierBalance>> {
  readonly tables: SyncTable[];
  private readonly purchasesBySupplier: Ids = new Map();
  private readonly paymentsBySupplier: Ids = new Map();
  private readonly pu: Keyed;
  private readonly p: Keyed;

  constructor(
    store: LiveStore,
    private readonly purchases: View,
    private readonly payments: View,
  ) {
    super(store);
    this.tables = ["purchases", "payments"];
    this.inputs.push(purchases, payments);
    this.pu = new Keyed(purchases, store, [["supplier_id", this.purchasesBySupplier]]);
    this.p = new Keyed(payments, store, [["supplier_id", this.paymentsBySupplier]]);
  }

  protected build(): Map<string, SupplierBalance> {
    const purchases = this.purchases.state.value!;
    const payments = this.payments.state.value!;
    this.pu.fill(purchases);
    this.p.fill(payments);
    return supplierBalances(purchases as never, payments as never);
  }

  protected adopt(value: Map<string, SupplierBalance>): Map<string, SupplierBalance> {
    this.pu.fill(this.purchases.state.value!);
    this.p.fill(this.payments.state.value!);
    return value;
  }

  protected update(value: Map<string, SupplierBalance>, diffs: Diffs): Map<string, SupplierBalance> {
    const suppliers = new Set<string>();
    for (const r of this.pu.apply(diffs.get("purchases"))) if (r.supplier_id) suppliers.add(r.supplier_id);
    for (const r of this.p.apply(diffs.get("payments"))) if (r.supplier_id) suppliers.add(r.supplier_id);
    if (suppliers.size === 0) return value;
    const next = new Map(value);
    for (const s of suppliers) {
      const part = supplierBalances(
        this.pu.inOrder(this.purchasesBySupplier.get(s) ?? []) as never,
        this.p.inOrder(this.paymentsBySupplier.get(s) ?? []) as never,
      );
      const entry = part.get(s);
      if (entry) next.set(s, entry);
      else next.delete(s);
    }
    return next;
  }
}
