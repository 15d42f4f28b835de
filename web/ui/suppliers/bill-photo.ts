// Reading a supplier's bill from a photo for the purchase screen: offered only while photo
// reading of bills is ready, and answering the bill in the shape the invoice check sheet takes.
import { getMeta } from "../../data/db";
import { aiErrorKey, readPhoto, useAiAvailability } from "../../lib/ai";
import { useT } from "../../lib/i18n/useT";
import type { BillLine, BillReading } from "../../lib/purchasing";
import { toast } from "../kit";

const text = (v: unknown, max = 200) => (typeof v === "string" ? v.trim().slice(0, max) : "");
const amount = (v: unknown) => {
  const n = typeof v === "number" ? v : typeof v === "string" ? Number(v.replace(/,/g, "")) : NaN;
  return Number.isFinite(n) && n >= 0 ? n : 0;
};

/** The bill as read, with every field given its type; lines without a name are left out. */
export function billFromAnswer(raw: unknown): BillReading {
  const read = (raw && typeof raw === "object" ? raw : {}) as Record<string, unknown>;
  const lines: BillLine[] = (Array.isArray(read.lines) ? read.lines : [])
    .filter((l): l is Record<string, unknown> => !!l && typeof l === "object")
    .map((l) => ({ name: text(l.name), unit: text(l.unit, 40), qty: amount(l.qty) || 1, cost: amount(l.cost), unsure: l.unsure === true }))
    .filter((l) => l.name);
  return { lines, total: amount(read.total), supplier: text(read.supplier), reference: text(read.reference, 60) };
}

export function useBillReader(): ((photo: File) => Promise<BillReading>) | null {
  const t = useT();
  const ready = useAiAvailability("photo_bills") === "ready";
  if (!ready) return null;
  return async (photo) => {
    const business = await getMeta<string>("business_id");
    if (!business) throw new Error(t("aiNotOn"));
    const reading = toast.loading(t("billReading"));
    try {
      const answer = await readPhoto(business, "purchase", photo);
      if (answer.status !== "ok") throw new Error(t("aiNotOn"));
      if (answer.readable === false) throw new Error(t("billNotBill"));
      return billFromAnswer(answer.purchase);
    } catch (e) {
      if (e instanceof Error && (e.message === t("aiNotOn") || e.message === t("billNotBill"))) throw e;
      throw new Error(t(aiErrorKey(e, "photo")));
    } finally {
      toast.dismiss(reading);
    }
  };
}
