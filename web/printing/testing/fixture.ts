// A receipt of a small Nairobi shop: two items (one with a line discount and serials), VAT, a part payment.
import type { ReceiptData } from "../receipt-lines";

export function fixtureReceiptData(): ReceiptData {
  return {
    business: {
      name: "Mama Njeri Shop",
      phone: "0712345678",
      address: "Moi Avenue, Nairobi",
      kra_pin: "P051234567X",
      currency: "KES",
      receipt_footer: "Asante kwa kununua!",
      settings: { country: "KE" },
    },
    sale: {
      kind: "sale",
      number: "INV-AB0007",
      sold_at: Date.UTC(2026, 2, 14, 9, 5),
      customer_name: "Wanjiru",
      status: "open",
      items: [
        { name: "Unga wa ngano 2kg", qty: 2, unit: "pkt", price: 100, line_total: 180, discount: 20 },
        { name: "Simu ya Tecno", qty: 1, unit: "pc", price: 1070, line_total: 1070, serials: ["35-2099"], warranty_until: Date.UTC(2027, 2, 14) },
      ],
      discount: 0,
      subtotal: 1077.59,
      vat_rate: 16,
      vat_amount: 172.41,
      total: 1250,
      notes: "",
    },
    paid: 1000,
    outstanding: 250,
  };
}
