// The activity entries a sale writes with itself: prices changed at the till and discounts given.
import type { ActivityInput } from "../activity";
import { translateForLog } from "../activity";
import { levelPrice, productUnits } from "../money";
import type { Sale } from "../selling/types";
import type { CartProduct } from "./cart";
import type { CartLine, DiscountChoice } from "./discounts";

export function saleActivity(
  sale: Sale,
  lines: CartLine[],
  saleOff: DiscountChoice | null,
  products: Map<string, CartProduct>,
  level: string,
  money: (amount: number) => string,
): ActivityInput[] {
  const out: ActivityInput[] = [];
  const target = { target_type: "sale", target_id: sale.id };
  lines.forEach((line, index) => {
    const product = line.product_id ? products.get(line.product_id) : undefined;
    const unit = product ? productUnits(product).find((u) => u.name === line.unit) : undefined;
    if (product && unit) {
      const from = levelPrice(product, unit, level);
      if (Math.abs(line.price - from) >= 0.005) {
        out.push({
          action: "price_change",
          ...target,
          summary: translateForLog("discLogPrice", { number: sale.number, name: line.name, to: money(line.price), from: money(from) }),
          details: { line: index, product_id: line.product_id, from, to: line.price },
        });
      }
    }
    const amount = line.discount ?? 0;
    if (amount > 0) {
      const reason = line.off?.reason ?? "";
      out.push({
        action: "discount",
        ...target,
        summary: translateForLog("discLogLine", { number: sale.number, amount: money(amount), name: line.name, reason: reason || "\u2014" }),
        details: {
          line: index,
          product_id: line.product_id,
          amount,
          kind: line.off?.kind ?? "amount",
          value: line.off?.value ?? amount,
          reason,
          saved_id: line.off?.saved_id ?? null,
        },
      });
    }
  });
  if (sale.discount != null && sale.discount > 0 && saleOff) {
    out.push({
      action: "discount",
      ...target,
      summary: translateForLog("discLogSale", { number: sale.number, amount: money(sale.discount), reason: saleOff.reason || "\u2014" }),
      details: { amount: sale.discount, kind: saleOff.kind, value: saleOff.value, reason: saleOff.reason, saved_id: saleOff.saved_id ?? null },
    });
  }
  return out;
}
