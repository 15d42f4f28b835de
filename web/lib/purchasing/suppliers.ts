import { currentDb } from "../../data/db";
import { requireOwner } from "../../data/right-check";
import { baseFields, putRecord, softDelete, writeContext, writeTransaction } from "../../data/writer";
import type { Payment } from "../selling/types";
import type { Purchase, Supplier, SupplierFields } from "./types";

const trimmed = (v: unknown) => String(v ?? "").trim();

/** Saves a new supplier, or the one with `id` (a deleted one too, as the sync may bring it back). */
export async function saveSupplier(fields: SupplierFields, id?: string): Promise<string> {
  await requireOwner();
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const existing = id ? ((await currentDb().suppliers.get(id)) as Supplier | undefined) : undefined;
    const record: Supplier = {
      ...(existing ?? baseFields(ctx)),
      name: trimmed(fields.name),
      phone: trimmed(fields.phone),
      notes: trimmed(fields.notes),
      updated_at: ctx.now,
    };
    await putRecord("suppliers", record);
    return record.id;
  });
}

/** Hides the supplier; its purchases and payments stay as they were. */
export async function deleteSupplier(id: string): Promise<void> {
  await requireOwner();
  const ctx = await writeContext();
  await softDelete("suppliers", id, ctx.now);
}

/** Name contains the text, or, when it holds digits, the phone's digits contain them. */
export function filterSuppliers<S extends Pick<Supplier, "name" | "phone">>(suppliers: S[], query: string): S[] {
  const q = query.trim().toLowerCase();
  if (!q) return suppliers;
  const digits = q.replace(/\D/g, "");
  return suppliers.filter((s) => s.name.toLowerCase().includes(q) || (digits !== "" && String(s.phone ?? "").replace(/\D/g, "").includes(digits)));
}

export type HistoryEntry = { kind: "purchase"; at: number; purchase: Purchase } | { kind: "payment"; at: number; payment: Payment };

/**
 * A supplier's purchases of any status and its payments out, cancelled ones included, newest
 * first. Payments come from the live and the cancelled lists the screens already hold.
 */
export function supplierHistory(supplierId: string, purchases: Purchase[], payments: Payment[]): HistoryEntry[] {
  const entries: HistoryEntry[] = [];
  for (const purchase of purchases) {
    if (purchase.deleted_at == null && purchase.supplier_id === supplierId) entries.push({ kind: "purchase", at: purchase.purchased_at, purchase });
  }
  for (const payment of payments) {
    if (payment.direction === "out" && payment.supplier_id === supplierId) entries.push({ kind: "payment", at: payment.paid_at, payment });
  }
  return entries.sort((a, b) => b.at - a.at);
}
