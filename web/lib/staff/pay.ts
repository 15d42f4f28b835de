// Who served what and what they earned: commission by person and by product, and each person's
// figures for a period. Pay follows the staff member recorded on each sale, so a later member
// who happens to share a name never takes over an earlier person's sales or rate.
import { isRealSale, roundMoney, type SaleLike } from "../money";
import { saleDiscount } from "../insights";
import { ownValue } from "../own";

export interface StaffMember {
  id: string;
  name: string;
  commission: number;
  user_id?: string | null;
  left_at?: number | null;
}

export type CommissionRule = { kind: "percent" | "fixed"; value: number };
export type CommissionRules = Record<string, CommissionRule>;

export interface PayLine {
  product_id?: string | null;
  qty: number;
  factor?: number;
  line_total: number;
}

export interface PaySale extends SaleLike {
  served_by?: string;
  served_by_id?: string | null;
  sold_at: number;
  created_by?: string;
  customer_name?: string;
  number?: string;
}

export interface PayReturn {
  sale_id: string;
  items: PayLine[];
  total: number;
  returned_at: number;
  deleted_at: number | null;
  created_by?: string;
}

export interface PayRow {
  /** The staff member's id, or "name:" and the lower-cased name for one not on the list. */
  key: string;
  name: string;
  commission: number;
  sales: number;
  total: number;
  pay: number;
}

const trimmed = (v: unknown) => String(v ?? "").trim();
const nameKey = (v: unknown) => trimmed(v).toLowerCase();

export function activeStaff<T extends Pick<StaffMember, "left_at">>(list: readonly T[]): T[] {
  return list.filter((m) => m.left_at == null);
}

/**
 * The member the person on this device sells as: the one linked to their account, else the
 * one of their name that is linked to no account or to theirs.
 */
export function staffMemberOf<T extends StaffMember>(active: readonly T[], userId: string | null | undefined, userName: string | null | undefined): T | undefined {
  if (userId) {
    const linked = active.find((m) => m.user_id === userId);
    if (linked) return linked;
  }
  const name = nameKey(userName);
  if (!name) return undefined;
  return active.find((m) => nameKey(m.name) === name && (!m.user_id || m.user_id === userId));
}

/** The commission on one sale or return: product rules on their lines, the person's percent on the rest. */
export function saleCommission(lines: readonly PayLine[], total: number, percent: number, rules: CommissionRules): number {
  let ruledTotal = 0;
  let ruled = 0;
  for (const line of lines) {
    const rule = ownValue(rules, line.product_id);
    if (!rule) continue;
    ruledTotal += line.line_total;
    ruled += rule.kind === "fixed" ? line.qty * (line.factor || 1) * rule.value : (line.line_total * rule.value) / 100;
  }
  return ruled + (Math.max(0, total - ruledTotal) * percent) / 100;
}

/**
 * The member a sale is credited to: the one recorded on it; for a sale recorded by name only,
 * the member of that name who was on the list when it was sold (one who left after it rather
 * than one who came later), else any member of that name.
 */
export function memberOfSale<T extends StaffMember>(staff: readonly T[], sale: Pick<PaySale, "served_by" | "served_by_id" | "sold_at">): T | undefined {
  if (sale.served_by_id) {
    const recorded = staff.find((m) => m.id === sale.served_by_id);
    if (recorded) return recorded;
  }
  const name = nameKey(sale.served_by);
  if (!name) return undefined;
  const named = staff.filter((m) => nameKey(m.name) === name);
  const leftSince = named.filter((m) => m.left_at != null && m.left_at > sale.sold_at).sort((a, b) => a.left_at! - b.left_at!);
  return leftSince[0] ?? named.find((m) => m.left_at == null) ?? named[0];
}

/** Pay for the period [from, to) of every member with the sales they served, less returns. */
export function staffPay(sales: readonly PaySale[], returns: readonly PayReturn[], staff: readonly StaffMember[], from: number, to: number, rules: CommissionRules = {}): PayRow[] {
  const returnsBySale = new Map<string, PayReturn[]>();
  for (const r of returns) {
    if (r.deleted_at != null) continue;
    const list = returnsBySale.get(r.sale_id) ?? [];
    list.push(r);
    returnsBySale.set(r.sale_id, list);
  }
  const rows = new Map<string, PayRow & { earned: number }>();
  for (const m of staff) rows.set(m.id, { key: m.id, name: m.name, commission: Number(m.commission) || 0, sales: 0, total: 0, pay: 0, earned: 0 });
  for (const sale of sales) {
    const served = trimmed(sale.served_by);
    if (!served || !isRealSale(sale) || sale.sold_at < from || sale.sold_at >= to) continue;
    const member = memberOfSale(staff, sale);
    const key = member ? member.id : `name:${served.toLowerCase()}`;
    let row = rows.get(key);
    if (!row) {
      row = { key, name: served, commission: 0, sales: 0, total: 0, pay: 0, earned: 0 };
      rows.set(key, row);
    }
    const back = returnsBySale.get(sale.id) ?? [];
    row.sales += 1;
    row.total = roundMoney(row.total + sale.total - back.reduce((sum, r) => sum + r.total, 0));
    row.earned += saleCommission(sale.items as PayLine[], sale.total, row.commission, rules);
    for (const r of back) row.earned -= saleCommission(r.items, r.total, row.commission, rules);
  }
  return [...rows.values()]
    .map(({ earned, ...row }) => ({ ...row, pay: Math.max(0, roundMoney(earned)) }))
    .sort((a, b) => b.total - a.total || a.name.localeCompare(b.name));
}

/** One shop's records for the performance figures. */
export interface ShopRecords {
  sales: readonly PaySale[];
  returns: readonly PayReturn[];
  staff: readonly StaffMember[];
  /** Whether the shop records who served each sale (its staff tool is on). */
  servedBy: boolean;
}

export interface PersonFigures {
  key: string;
  name: string;
  sales: number;
  gross: number;
  value: number;
  average: number;
  items: number;
  items_per_sale: number;
  returns: number;
  returns_value: number;
  discounts: number;
  cancelled: number;
  cancelled_value: number;
  share: number;
}

/** Who a sale counts for: who served it where the shop records that, else who rang it up. */
export function personOfSale(sale: Pick<PaySale, "served_by" | "created_by">, servedBy: boolean): string {
  const served = trimmed(sale.served_by);
  return servedBy && served ? served : trimmed(sale.created_by);
}

/** Each person's sales, returns, discounts and cancellations in [from, to), best first. */
export function staffFigures(records: readonly ShopRecords[], from: number, to: number): { rows: PersonFigures[]; total: number; sales: number } {
  const shownName = new Map<string, string>();
  for (const r of records) for (const m of r.staff) if (!shownName.has(nameKey(m.name)) && trimmed(m.name)) shownName.set(nameKey(m.name), trimmed(m.name));
  const rows = new Map<string, PersonFigures>();
  const row = (person: string) => {
    const key = person.toLowerCase();
    let r = rows.get(key);
    if (!r) {
      r = { key, name: shownName.get(key) ?? person, sales: 0, gross: 0, value: 0, average: 0, items: 0, items_per_sale: 0, returns: 0, returns_value: 0, discounts: 0, cancelled: 0, cancelled_value: 0, share: 0 };
      rows.set(key, r);
    }
    return r;
  };
  for (const rec of records) {
    const byId = new Map<string, PaySale>();
    for (const sale of rec.sales) {
      byId.set(sale.id, sale);
      if (sale.kind !== "sale" || sale.deleted_at != null || sale.sold_at < from || sale.sold_at >= to) continue;
      const r = row(personOfSale(sale, rec.servedBy));
      if (sale.status === "void") {
        r.cancelled += 1;
        r.cancelled_value += sale.total;
      } else if (isRealSale(sale)) {
        r.sales += 1;
        r.gross += sale.total;
        r.items += (sale.items ?? []).reduce((n, l) => n + (Number(l.qty) || 0), 0);
        r.discounts += saleDiscount(sale as never);
      }
    }
    for (const ret of rec.returns) {
      if (ret.deleted_at != null || ret.returned_at < from || ret.returned_at >= to) continue;
      const sale = byId.get(ret.sale_id);
      const r = row(sale ? personOfSale(sale, rec.servedBy) : trimmed(ret.created_by));
      r.returns += 1;
      r.returns_value += ret.total;
    }
  }
  const list = [...rows.values()];
  for (const r of list) {
    r.gross = roundMoney(r.gross);
    r.returns_value = roundMoney(r.returns_value);
    r.cancelled_value = roundMoney(r.cancelled_value);
    r.discounts = roundMoney(r.discounts);
    r.value = roundMoney(r.gross - r.returns_value);
    r.average = r.sales ? roundMoney(r.gross / r.sales) : 0;
    r.items_per_sale = r.sales ? r.items / r.sales : 0;
  }
  const total = roundMoney(list.reduce((s, r) => s + r.value, 0));
  for (const r of list) r.share = total ? Math.max(0, r.value) / total : 0;
  list.sort((a, b) => b.value - a.value || b.sales - a.sales || a.name.localeCompare(b.name));
  return { rows: list, total, sales: list.reduce((s, r) => s + r.sales, 0) };
}

/** One person's value per local day of [from, to): real sales less the returns made that day on their sales, not below 0. */
export function personSeries(records: readonly ShopRecords[], key: string, from: number, to: number): { day: number; value: number }[] {
  const days: number[] = [];
  for (let d = new Date(from); d.getTime() < to; d = new Date(d.getFullYear(), d.getMonth(), d.getDate() + 1)) days.push(d.getTime());
  const value = new Map<number, number>(days.map((d) => [d, 0]));
  const dayOf = (t: number) => {
    const d = new Date(t);
    return new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
  };
  for (const rec of records) {
    const byId = new Map(rec.sales.map((s) => [s.id, s]));
    for (const sale of rec.sales) {
      if (sale.sold_at < from || sale.sold_at >= to || !isRealSale(sale) || personOfSale(sale, rec.servedBy).toLowerCase() !== key) continue;
      const d = dayOf(sale.sold_at);
      value.set(d, (value.get(d) ?? 0) + sale.total);
    }
    for (const ret of rec.returns) {
      const sale = byId.get(ret.sale_id);
      if (ret.deleted_at != null || ret.returned_at < from || ret.returned_at >= to || !sale || personOfSale(sale, rec.servedBy).toLowerCase() !== key) continue;
      const d = dayOf(ret.returned_at);
      value.set(d, (value.get(d) ?? 0) - ret.total);
    }
  }
  return days.map((day) => ({ day, value: Math.max(0, roundMoney(value.get(day) ?? 0)) }));
}
