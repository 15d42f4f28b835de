// The free receipt and invoice makers' documents: their totals, what stops them being finished,
// their receipt lines, and the few details a visitor's phone remembers between visits.
import { translate } from "../../lib/i18n/translate";
import { formatDate } from "../../lib/i18n/format";
import { formatAmount, formatMoney, parseAmount, parseQuantity, roundMoney } from "../../lib/money/amounts";
import { lineTotal, saleTotals } from "../../lib/money/totals";
import type { ReceiptLine } from "../../printing/receipt-line";
import { siteConfig } from "../config";

export type DocKind = "receipt" | "invoice";
export type DocLanguage = "en" | "sw";
export type PayMethod = "cash" | "mpesa" | "bank";

export interface DocBusiness {
  name: string;
  phone: string;
  address: string;
  kra_pin: string;
}
export interface DocItem {
  id: string;
  name: string;
  qty: string;
  price: string;
}
export interface DocDocument {
  business: DocBusiness;
  customer: string;
  customerPhone: string;
  number: string;
  date: string;
  language: DocLanguage;
  items: DocItem[];
  vatRate: string;
  paid: string;
  method: PayMethod;
  reference: string;
  dueDate: string;
  notes: string;
}
export interface DocTotals {
  lines: { name: string; qty: number; price: number; total: number }[];
  subtotal: number;
  vatRate: number;
  vat: number;
  total: number;
  paid: number;
  owed: number;
}
export type DocProblem = "business" | "items";

export const DOC_TOOL_KEY = "tellimoro.doc-tool";

export const emptyItem = (id: string): DocItem => ({ id, name: "", qty: "1", price: "" });

export function blankDocument(kind: DocKind): DocDocument {
  return {
    business: { name: "", phone: "", address: "", kra_pin: "" },
    customer: "",
    customerPhone: "",
    number: kind === "receipt" ? "R-001" : "INV-001",
    date: "",
    language: "en",
    items: [emptyItem("1")],
    vatRate: "",
    paid: "",
    method: "cash",
    reference: "",
    dueDate: "",
    notes: "",
  };
}

/** Today as a local calendar date, year-month-day. */
export function todayText(now = new Date()): string {
  const p = (n: number) => String(n).padStart(2, "0");
  return `${now.getFullYear()}-${p(now.getMonth() + 1)}-${p(now.getDate())}`;
}

export function nextDocNumber(text: string): string {
  const trimmed = text.trim();
  const m = /^(.*?)(\d+)$/.exec(trimmed);
  if (!m) return trimmed;
  const next = (BigInt(m[2]) + 1n).toString();
  return m[1] + next.padStart(m[2].length, "0");
}

const positive = (x: number) => Number.isFinite(x) && x > 0;

export function docTotals(doc: DocDocument, kind: DocKind): DocTotals {
  const lines: DocTotals["lines"] = [];
  for (const item of doc.items) {
    const name = item.name.trim();
    const price = parseAmount(item.price);
    const qty = item.qty.trim() === "" ? 1 : parseQuantity(item.qty, doc.language);
    if (name && positive(price) && positive(qty)) lines.push({ name, qty, price, total: lineTotal(qty, price) });
  }
  const rate = parseAmount(doc.vatRate);
  const vatOn = rate > 0 && rate < 100;
  const t = saleTotals(
    lines.map((l) => ({ line_total: l.total })),
    vatOn,
    vatOn ? rate : 0,
  );
  const typed = doc.paid.trim() === "" ? NaN : parseAmount(doc.paid);
  const asked = Number.isFinite(typed) ? typed : kind === "receipt" ? t.total : 0;
  const paid = roundMoney(Math.min(asked, t.total));
  return { lines, subtotal: t.subtotal, vatRate: t.vat_rate, vat: t.vat_amount, total: t.total, paid, owed: roundMoney(t.total - paid) };
}

export function docProblems(doc: DocDocument, totals: DocTotals): DocProblem[] {
  const problems: DocProblem[] = [];
  if (!doc.business.name.trim()) problems.push("business");
  if (!totals.lines.length) problems.push("items");
  return problems;
}

/** A year-month-day text read as that day at local midnight, or null when it has another form. */
function localDate(text: string): Date | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text.trim());
  if (!m) return null;
  const d = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  return d.getMonth() === Number(m[2]) - 1 ? d : null;
}

export function siteHost(url = siteConfig.url): string {
  try {
    return new URL(url).host;
  } catch {
    return "tellimoro.com";
  }
}

export function docLines(doc: DocDocument, kind: DocKind, totals = docTotals(doc, kind)): ReceiptLine[] {
  const t = (key: string) => translate(doc.language, key);
  const money = (x: number) => formatMoney(x, "KES");
  const b = doc.business;
  const out: ReceiptLine[] = [{ left: b.name.trim() || "—", bold: true, center: true }];
  if (b.phone.trim()) out.push({ left: b.phone.trim(), center: true });
  if (b.address.trim()) out.push({ left: b.address.trim(), center: true });
  if (b.kra_pin.trim()) out.push({ left: `${t("kraPin")}: ${b.kra_pin.trim().toUpperCase()}`, center: true });
  out.push({ left: `${t(kind === "receipt" ? "docReceipt" : "docInvoice")} ${doc.number.trim()}`, bold: true, gapBefore: true });
  const date = localDate(doc.date);
  if (date) out.push({ left: formatDate(date, doc.language) });
  if (doc.customer.trim()) out.push({ left: `${t("customer")}: ${doc.customer.trim()}` });
  totals.lines.forEach((l, i) => {
    out.push({ left: l.name, gapBefore: i === 0 });
    out.push({ left: `  ${formatAmount(l.qty)} × ${formatAmount(l.price)}`, right: formatAmount(l.total) });
  });
  if (totals.vat > 0) {
    out.push({ left: t("subtotal"), right: money(totals.subtotal), gapBefore: true });
    out.push({ left: `${t("vat")} ${formatAmount(totals.vatRate)}%`, right: money(totals.vat) });
    out.push({ left: t("total"), right: money(totals.total), bold: true });
  } else {
    out.push({ left: t("total"), right: money(totals.total), bold: true, gapBefore: true });
  }
  if (kind === "receipt" || totals.paid > 0) {
    const label = doc.method === "cash" ? t("methodCash") : doc.method === "mpesa" ? "M-Pesa" : t("methodBank");
    out.push({ left: `${t("paid")} (${label})`, right: money(totals.paid) });
    const ref = doc.reference.trim().toUpperCase();
    if (ref && doc.method === "mpesa") out.push({ left: `${t("mpesaCode")}: ${ref}` });
    if (ref && doc.method === "bank") out.push({ left: `  ${ref}` });
  }
  if (totals.owed > 0) {
    out.push({ left: t("balanceDue"), right: money(totals.owed), bold: true });
    const due = kind === "invoice" ? localDate(doc.dueDate) : null;
    if (due) out.push({ left: `${t("dueDate")}: ${formatDate(due, doc.language)}` });
  }
  if (doc.notes.trim()) out.push({ left: doc.notes.trim(), gapBefore: true });
  out.push({ left: `${siteConfig.name} · ${siteHost()}`, center: true, gapBefore: true });
  return out;
}

// ---- what the phone remembers ----

export interface DocToolStore {
  business: DocBusiness;
  language: DocLanguage;
  lastNumber: Partial<Record<DocKind, string>>;
}

const cut = (v: unknown, n: number) => (typeof v === "string" ? v.slice(0, n) : "");

function storage(): Storage | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}

export function loadDocTool(): DocToolStore | null {
  try {
    const raw = storage()?.getItem(DOC_TOOL_KEY);
    if (!raw) return null;
    const v = JSON.parse(raw) as unknown;
    if (!v || typeof v !== "object" || Array.isArray(v)) return null;
    const o = v as Record<string, unknown>;
    const b = (o.business && typeof o.business === "object" ? o.business : {}) as Record<string, unknown>;
    const lastIn = (o.lastNumber && typeof o.lastNumber === "object" ? o.lastNumber : {}) as Record<string, unknown>;
    const lastNumber: DocToolStore["lastNumber"] = {};
    for (const kind of ["receipt", "invoice"] as const) {
      const n = cut(lastIn[kind], 30);
      if (n) lastNumber[kind] = n;
    }
    return {
      business: { name: cut(b.name, 120), phone: cut(b.phone, 40), address: cut(b.address, 120), kra_pin: cut(b.kra_pin, 20) },
      language: o.language === "sw" ? "sw" : "en",
      lastNumber,
    };
  } catch {
    return null;
  }
}

export function saveDocTool(doc: DocDocument, numbered?: { kind: DocKind; number: string }): void {
  try {
    const lastNumber = { ...(loadDocTool()?.lastNumber ?? {}) };
    const number = numbered?.number.trim().slice(0, 30);
    if (numbered && number) lastNumber[numbered.kind] = number;
    const value: DocToolStore = { business: { ...doc.business }, language: doc.language, lastNumber };
    storage()?.setItem(DOC_TOOL_KEY, JSON.stringify(value));
  } catch {
    // A phone that keeps nothing still makes documents; it only forgets them.
  }
}

/** The next document after one is done: same business, language, VAT and method; one fresh item. */
export function nextDocument(doc: DocDocument, itemId: string, today = todayText()): DocDocument {
  return {
    ...blankDocument("receipt"),
    business: doc.business,
    language: doc.language,
    vatRate: doc.vatRate,
    method: doc.method,
    date: today,
    number: nextDocNumber(doc.number),
    items: [emptyItem(itemId)],
  };
}
