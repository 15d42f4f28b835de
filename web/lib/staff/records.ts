// The staff list and the product rules, kept in the business settings. Removed members stay on
// the list, marked as left, so that the sales they served keep their rate.
import { currentBusiness, type Business } from "../../data/business";
import { newId } from "../../data/db";
import { NO_BUSINESS, putRecord, writeContext, writeTransaction } from "../../data/writer";
import { logActivity, translateForLog } from "../activity";
import { roundMoney } from "../money";
import type { CommissionRule, StaffMember } from "./pay";

export interface StaffInput {
  id?: string;
  name: string;
  commission: number;
  user_id?: string | null;
}

const clampPercent = (v: unknown) => Math.min(100, Math.max(0, roundMoney(Number(v) || 0)));
const shown = (m: StaffMember) => ({ name: m.name, commission: m.commission, linked: Boolean(m.user_id) });

/** The list as it would be saved: the rows given, and every earlier member kept as left. */
export function nextStaffList(old: readonly StaffMember[], rows: readonly StaffInput[], time: number): StaffMember[] {
  const taken = new Set<string>();
  const fresh: StaffMember[] = [];
  for (const row of rows) {
    const name = String(row.name ?? "").trim();
    if (!name) continue;
    const member: StaffMember = { id: row.id || newId(), name, commission: clampPercent(row.commission), user_id: null };
    // One member per account: a second row naming the same account is saved unlinked.
    if (row.user_id && !taken.has(row.user_id)) {
      member.user_id = row.user_id;
      taken.add(row.user_id);
    }
    fresh.push(member);
  }
  const ids = new Set(fresh.map((m) => m.id));
  const kept = old
    .filter((m) => !ids.has(m.id) && String(m.name ?? "").trim())
    .map((m) => ({ ...m, left_at: m.left_at ?? time, user_id: m.user_id && taken.has(m.user_id) ? null : (m.user_id ?? null) }));
  return [...kept, ...fresh];
}

export async function saveStaff(rows: readonly StaffInput[], time = Date.now()): Promise<void> {
  await writeTransaction(async () => {
    const cur = await currentBusiness();
    if (!cur) throw new Error(NO_BUSINESS);
    const ctx = await writeContext();
    const old = (cur.settings?.staff ?? []) as StaffMember[];
    const next = nextStaffList(old, rows, time);
    await putRecord("businesses", { ...cur, settings: { ...(cur.settings ?? {}), staff: next }, updated_at: ctx.now } as Business);

    const before = old.filter((m) => m.left_at == null);
    const after = next.filter((m) => m.left_at == null);
    const was = new Map(before.map((m) => [m.id, m]));
    const now = new Set(after.map((m) => m.id));
    const added = after.filter((m) => !was.has(m.id)).map((m) => m.name);
    const changed = after
      .filter((m) => {
        const o = was.get(m.id);
        return o && (o.name !== m.name || Number(o.commission) !== m.commission || (o.user_id ?? null) !== (m.user_id ?? null));
      })
      .map((m) => m.name);
    const removed = before.filter((m) => !now.has(m.id)).map((m) => m.name);
    if (!added.length && !changed.length && !removed.length) return;
    await logActivity(ctx, {
      action: "helper_change",
      target_type: "staff",
      target_id: "",
      summary: translateForLog("otLogStaffChange", { names: [...added, ...changed, ...removed].join(", ") }),
      details: { change: "staff", added, changed, removed, before: before.map(shown), after: after.map(shown) },
    });
  });
}

/** Sets the rule of one product, or removes it with null. */
export async function setProductCommission(productId: string, rule: CommissionRule | null): Promise<void> {
  await writeTransaction(async () => {
    const cur = await currentBusiness();
    if (!cur) throw new Error(NO_BUSINESS);
    const ctx = await writeContext();
    const rules = { ...((cur.settings?.product_commission ?? {}) as Record<string, CommissionRule>) };
    if (rule === null) delete rules[productId];
    else
      rules[productId] = {
        kind: rule.kind === "fixed" ? "fixed" : "percent",
        value: rule.kind === "fixed" ? Math.max(0, roundMoney(Number(rule.value) || 0)) : clampPercent(rule.value),
      };
    await putRecord("businesses", { ...cur, settings: { ...(cur.settings ?? {}), product_commission: rules }, updated_at: ctx.now } as Business);
  });
}
