import { currentDb, documentNumber } from "../../data/db";
import { requireOwner } from "../../data/right-check";
import { baseFields, putRecord, writeContext, writeTransaction } from "../../data/writer";
import { roundMoney } from "../money";
import type { Sale } from "./types";

export interface OpeningRow {
  name: string;
  phone: string;
  amount: number;
  note: string;
  owed_since: number | null;
  customer_id?: string | null;
}

/** Debts carried over from a paper book; each becomes an opening balance owed since its date. */
export async function importOpeningBalances(rows: OpeningRow[]): Promise<number> {
  await requireOwner();
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const db = currentDb();
    let written = 0;
    for (const row of rows) {
      const amount = roundMoney(Number(row.amount));
      const name = String(row.name ?? "").trim();
      if (!(amount > 0) || !name) continue;

      let customer = row.customer_id ? await db.customers.get(row.customer_id) : undefined;
      if (!customer || customer.deleted_at != null) {
        customer = {
          ...baseFields(ctx),
          name,
          phone: String(row.phone ?? "").trim(),
          email: "",
          notes: "",
          custom: {},
          price_level: "",
          credit_limit: null,
        };
        await putRecord("customers", customer);
      }

      const note = String(row.note ?? "").trim();
      const sale: Sale = {
        ...baseFields(ctx),
        kind: "opening",
        number: await documentNumber("opening"),
        customer_id: customer.id,
        customer_name: customer.name,
        items: [
          { product_id: null, name: note || "Opening balance", unit: "", factor: 1, qty: 1, price: amount, line_total: amount },
        ],
        subtotal: amount,
        vat_rate: 0,
        vat_amount: 0,
        total: amount,
        due_date: ctx.now,
        notes: "",
        status: "open",
        converted_sale_id: null,
        sold_at: row.owed_since != null && row.owed_since < ctx.now ? row.owed_since : ctx.now,
        created_by: ctx.created_by,
        receipt_token: "",
      };
      await putRecord("sales", sale);
      written += 1;
    }
    return written;
  });
}
