// Writing customers. A field the caller leaves out keeps what is stored; a field it sends,
// even empty, replaces it: that is how a form clears an e-mail, and how a helper's save (which
// never sends the price level or credit limit) leaves them as the owner set them.
import { currentDb } from "../../data/db";
import { requireOwner } from "../../data/right-check";
import { baseFields, putRecord, writeContext, writeTransaction } from "../../data/writer";
import { logActivity, translateForLog } from "../activity";
import { roundMoney } from "../money";
import type { Customer, CustomerInput } from "./types";

function trimmed(value: unknown): string {
  return typeof value === "string" ? value.trim() : value == null ? "" : String(value).trim();
}

function limitOf(value: number | null): number | null {
  return typeof value === "number" && Number.isFinite(value) ? roundMoney(value) : null;
}

function cleanCustom(map: Record<string, string>): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [id, text] of Object.entries(map ?? {})) {
    const value = trimmed(text);
    if (value) out[id] = value;
  }
  return out;
}

/** Saves a new customer, or changes the one with `id` (live or deleted); answers the id. */
export async function saveCustomer(input: CustomerInput, id?: string | null): Promise<string> {
  // A customer's price level and credit limit are the owner's to give (the form sends them only then).
  if (input.price_level !== undefined || input.credit_limit !== undefined) await requireOwner();
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const stored = id ? ((await currentDb().customers.get(id)) as Customer | undefined) : undefined;
    const record: Customer = {
      ...(stored ?? { ...baseFields(ctx), email: "", custom: {}, price_level: "", credit_limit: null }),
      name: trimmed(input.name),
      phone: trimmed(input.phone),
      notes: trimmed(input.notes),
      email: input.email !== undefined ? trimmed(input.email) : trimmed(stored?.email),
      custom: input.custom !== undefined ? cleanCustom(input.custom) : (stored?.custom ?? {}),
      price_level: input.price_level !== undefined ? trimmed(input.price_level) : trimmed(stored?.price_level),
      credit_limit: input.credit_limit !== undefined ? limitOf(input.credit_limit) : (stored?.credit_limit ?? null),
      updated_at: ctx.now,
    } as Customer;
    await putRecord("customers", record);
    return record.id;
  });
}

/** Marks a live customer deleted; their sales and payments stay as they are. Deleting is the owner's. */
export async function deleteCustomer(id: string): Promise<void> {
  await requireOwner();
  const ctx = await writeContext();
  await writeTransaction(async () => {
    const customer = (await currentDb().customers.get(id)) as Customer | undefined;
    if (!customer || customer.deleted_at != null) return;
    await putRecord("customers", { ...customer, deleted_at: ctx.now, updated_at: ctx.now });
    await logActivity(ctx, {
      action: "customer_delete",
      target_type: "customer",
      target_id: customer.id,
      summary: translateForLog("otLogCustomerDelete", { name: customer.name }),
      details: { name: customer.name, phone: customer.phone },
    });
  });
}
