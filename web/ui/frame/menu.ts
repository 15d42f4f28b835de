// One catalogue of every tool page: the desk's side menu, the More page and the desk's search
// all list these entries, with the same rules for who sees what.
import {
  BadgePercent,
  BarChart3,
  Barcode,
  Bike,
  BookOpen,
  Building2,
  CalendarClock,
  CalendarDays,
  Camera,
  ClipboardCheck,
  ClipboardList,
  Coins,
  CreditCard,
  FileSpreadsheet,
  FileText,
  Gift,
  Hash,
  HelpCircle,
  History,
  Home,
  Inbox,
  Landmark,
  LockKeyhole,
  MessageSquareText,
  Package,
  PackageSearch,
  Printer,
  QrCode,
  Receipt,
  ReceiptText,
  RotateCcw,
  Settings,
  Share2,
  ShieldCheck,
  ShoppingCart,
  Store,
  Tags,
  TimerReset,
  TrendingUp,
  Trophy,
  Truck,
  Upload,
  UserCog,
  UserRound,
  Users,
  UtensilsCrossed,
  Wallet,
  Wrench,
  type LucideIcon,
} from "lucide-react";
import type { Business } from "../../data/business";
import type { FeatureKey, TradeTool } from "../../data/remote-config";
import type { Right } from "../../data/rights";
import { moduleOn, type Wording } from "../../lib/industries";

export type MenuGroup = "reports" | "selling" | "stock" | "people" | "money" | "shop";

export const menuGroups: readonly { id: MenuGroup; labelKey: string }[] = [
  { id: "reports", labelKey: "menuGroupReports" },
  { id: "selling", labelKey: "menuGroupSelling" },
  { id: "stock", labelKey: "menuGroupStock" },
  { id: "people", labelKey: "menuGroupPeople" },
  { id: "money", labelKey: "menuGroupMoney" },
  { id: "shop", labelKey: "menuGroupShop" },
];

/** What the visibility rules of the menu ask about the shop and the person. */
export interface MenuContext {
  owner: boolean;
  feature: (key: FeatureKey) => boolean;
  tool: (tool: TradeTool) => boolean;
  may: (right: Right) => boolean;
  business: Business | null;
  shopCount: number;
  /** The program runs in the desktop shell (it prints through the computer's printers). */
  desktop: boolean;
}

export interface MenuEntry {
  id: string;
  group: MenuGroup;
  path: string;
  /** Search parameters of the destination, when it has any. */
  search?: Record<string, string>;
  labelKey: string;
  keywords: readonly string[];
  visible: (ctx: MenuContext) => boolean;
  icon: LucideIcon;
}

const always = () => true;
const owner = (ctx: MenuContext) => ctx.owner;
const feature = (key: FeatureKey) => (ctx: MenuContext) => ctx.feature(key);
const ownerAnd = (key: FeatureKey) => (ctx: MenuContext) => ctx.owner && ctx.feature(key);
const stockModule = (ctx: MenuContext) => moduleOn(ctx.business, "stock");
const suppliers = (ctx: MenuContext) => ctx.feature("suppliers") && moduleOn(ctx.business, "suppliers");
const quotes = (ctx: MenuContext) => ctx.feature("quotes") && moduleOn(ctx.business, "quotes");
const expiry = (ctx: MenuContext) => ctx.feature("expiry_tracking") && moduleOn(ctx.business, "expiry");

function entry(
  id: string,
  group: MenuGroup,
  path: string,
  labelKey: string,
  keywords: string,
  visible: (ctx: MenuContext) => boolean,
  icon: LucideIcon,
  search?: Record<string, string>,
): MenuEntry {
  return { id, group, path, labelKey, keywords: keywords.split(", "), visible, icon, ...(search ? { search } : {}) };
}

export const menuEntries: readonly MenuEntry[] = [
  entry("today", "reports", "/app", "navToday", "dashboard, home, nyumbani, leo", always, Home),
  entry("reports", "reports", "/more/reports", "menuAllReports", "report, sales report, ripoti ya mauzo, takwimu", owner, BarChart3),
  entry("owner-summary", "reports", "/more/reports", "menuOwnerSummary", "daily summary, whatsapp, muhtasari wa siku", ownerAnd("owner_summary"), MessageSquareText),
  entry("tax", "reports", "/more/tax", "menuTaxSummary", "tax, kra, vat, kodi, ushuru", owner, Landmark),
  entry("record", "reports", "/more/record", "menuBusinessRecord", "loan, bank, sacco, pdf, mkopo, benki", ownerAnd("business_record"), FileText),
  entry("cashup", "selling", "/more/cashup", "menuCashUp", "cash in/out, end of day, count cash, drawer, pesa taslimu, droo", feature("cash_up"), Coins),
  entry("returns", "selling", "/sales", "menuReturns", "refund, return, rudisha, rejesha, kurudisha pesa", ownerAnd("returns"), RotateCcw),
  entry("layaway", "selling", "/more/layaway", "menuLayaway", "deposit, lay-by, pay later, installment, amana, malipo ya awamu", feature("layaway"), CalendarClock),
  entry("discounts", "selling", "/more/discounts", "menuDiscounts", "discount, offer, promo, percent, ofa, bei nafuu", ownerAnd("discounts"), BadgePercent),
  entry("gift-cards", "selling", "/more/gift-cards", "menuGiftCards", "voucher, gift, coupon, vocha, zawadi", feature("gift_cards"), Gift),
  entry("quotes", "selling", "/sales", "menuQuotes", "quotation, estimate, invoice, proforma, ankara, nukuu", quotes, ReceiptText, { tab: "quotes" }),
  entry("deliveries", "selling", "/deliveries", "menuDeliveries", "rider, boda, delivery, peleka, mpelekaji", (c) => c.tool("deliveries"), Bike),
  entry("bookings", "selling", "/bookings", "menuBookings", "appointment, calendar, booking, kalenda, nafasi", (c) => c.tool("bookings"), CalendarDays),
  entry("reminders", "selling", "/more/reminders", "menuDebtReminders", "deni, debt, owing, credit, sms, madeni, kumbusha", ownerAnd("auto_reminders"), TimerReset),
  entry("products", "stock", "/stock", "navStock", "products, items, price, bidhaa, bei, menu", always, Package),
  entry("labels", "stock", "/stock/labels", "menuLabels", "barcode, sticker, price tag, print labels, stika, lebo za bei", feature("labels"), Barcode),
  entry("reorder", "stock", "/stock/reorder", "menuReorder", "low stock, order, running out, agiza, zinaisha", (c) => c.owner && c.feature("reorder") && stockModule(c), ShoppingCart),
  entry("stocktake", "stock", "/stock/stocktake", "menuStocktake", "stock count, count stock, inventory count, hesabu, hesabu ya bidhaa", (c) => c.feature("stocktake") && stockModule(c), ClipboardCheck),
  entry("stock-on-hand", "stock", "/stock/inventory", "menuStockOnHand", "inventory, stock value, adjust, adjustment, thamani, rekebisha", stockModule, PackageSearch),
  entry("purchases", "stock", "/stock/purchases/new", "menuPurchases", "buy, restock, goods received, nunua, mzigo", (c) => c.owner && suppliers(c), Truck),
  entry("suppliers", "stock", "/stock/suppliers", "menuSuppliers", "supplier, wholesaler, msambazaji, jumla", (c) => c.owner && suppliers(c), Building2),
  entry("transfers", "stock", "/stock/transfer", "menuTransfers", "transfer, move stock, branch, hamisha, tawi", (c) => c.owner && c.feature("multi_shop") && c.shopCount > 1 && stockModule(c), Share2),
  entry("expiry", "stock", "/stock/expiry", "menuExpiry", "expiry, expired, best before, batch, kuisha muda, zimeharibika", (c) => c.owner && expiry(c), CalendarClock),
  entry("serials", "stock", "/stock/serials", "menuSerials", "imei, serial, warranty, dhamana", (c) => c.tool("serials"), Hash),
  entry("production", "stock", "/stock/production", "menuProduction", "recipe, make, bake, manufacture, tengeneza, mapishi", (c) => c.owner && c.tool("production"), Wrench),
  entry("import", "stock", "/stock/import", "menuImport", "excel, csv, spreadsheet, paste, bandika, orodha", owner, Upload),
  entry("paper-book", "stock", "/more/import", "menuPaperBook", "photo, notebook, daftari, picha, deni", ownerAnd("daftari_import"), Camera),
  entry("customers", "people", "/customers", "navCustomers", "client, deni, owing, statement, mteja, wateja, taarifa", always, Users),
  entry("helpers", "people", "/more/team", "menuHelpers", "team, staff, invite, employee, msaidizi, mfanyakazi, timu", always, UserRound),
  entry("staff", "people", "/more/staff", "menuStaffPay", "salary, wages, commission, payroll, mshahara, kamisheni", (c) => c.owner && c.tool("staff"), Wallet),
  entry("performance", "people", "/more/performance", "menuPerformance", "best seller, staff sales, leaderboard, mauzo ya wafanyakazi, bora", ownerAnd("staff_performance"), Trophy),
  entry("my-commission", "people", "/more/staff", "menuMyCommission", "commission, my pay, earnings, kamisheni, malipo yangu", (c) => !c.owner && c.tool("staff"), Wallet),
  entry("payments-in", "money", "/money", "menuPaymentsIn", "m-pesa, mpesa, mobile money, inbox, malipo, pesa", feature("mpesa_inbox"), Inbox),
  entry("expenses", "money", "/more/expenses", "menuExpenses", "cash in/out, spending, costs, rent, matumizi, gharama, kodi ya nyumba", (c) => c.feature("expenses") && c.may("expenses"), Receipt),
  entry("profit", "money", "/more/reports", "menuProfitLoss", "p&l, pnl, profit, loss, margin, faida, hasara", owner, TrendingUp),
  entry("export", "money", "/more/export", "menuExport", "excel, csv, accountant, quickbooks, download, mhasibu, pakua", ownerAnd("accounting_export"), FileSpreadsheet),
  entry("till", "money", "/more/till", "menuTill", "till, paybill, m-pesa, mpesa, lipa na mpesa", ownerAnd("mpesa_inbox"), CreditCard),
  entry("pay-qr", "money", "/more/pay-qr", "menuPayQr", "qr, scan to pay, m-pesa, mpesa, lipa", feature("pay_qr"), QrCode),
  entry("etims", "money", "/more/etims", "menuEtims", "kra, etims, tax invoice, ankara ya kodi, kodi", ownerAnd("etims"), ShieldCheck),
  entry("shops", "shop", "/more/shops", "menuShops", "branch, location, switch shop, tawi, maduka, badilisha duka", (c) => c.feature("multi_shop") && (c.owner || c.shopCount > 1), Store),
  entry("messages", "shop", "/more/messages", "menuMessages", "sms, whatsapp, write, ai, andika, tangazo", ownerAnd("ai_messages"), MessageSquareText),
  entry("settings", "shop", "/more/settings", "menuSettings", "settings, options, receipt, mipangilio, risiti", owner, Settings),
  entry("business", "shop", "/more/business", "menuBusiness", "shop name, logo, phone, industry, jina la duka, simu", owner, Store),
  entry("roles", "shop", "/more/team", "menuRoles", "permissions, access, allow, ruhusa, ruhusu", owner, UserCog),
  entry("activity", "shop", "/more/activity", "menuActivity", "audit, history, who did, log, historia, nani alifanya", ownerAnd("shop_activity_log"), History),
  entry("printer", "shop", "/more/printer", "menuPrinter", "bluetooth, receipt printer, print, cash drawer, barcode scanner, till, chapisha, risiti, droo", (c) => c.feature("bluetooth_print") || c.desktop, Printer),
  entry("app-lock", "shop", "/more/pin", "menuAppLock", "pin, password, security, nenosiri, usalama", always, LockKeyhole),
  entry("invite", "shop", "/more/invite", "menuInvite", "referral, refer, friend, earn, alika, rafiki", ownerAnd("referrals"), Gift),
  entry("help", "shop", "/more/help", "menuHelp", "support, how to, guide, question, msaada, mwongozo, jinsi ya", always, HelpCircle),
  entry("account", "shop", "/more/account", "menuAccount", "backup, sync, sign in, email, login, nakala, ingia", always, ShieldCheck),
];

/** The Stock picture by the business kind's wording. */
export const stockIcons: Record<Wording, LucideIcon> = { goods: Package, services: ClipboardList, menu: UtensilsCrossed };

export const groupIcons: Record<MenuGroup, LucideIcon> = {
  reports: BarChart3,
  selling: ReceiptText,
  stock: Tags,
  people: Users,
  money: Wallet,
  shop: BookOpen,
};

/** The entries whose rule holds, in catalogue order. */
export function visibleMenuEntries(ctx: MenuContext, entries: readonly MenuEntry[] = menuEntries): MenuEntry[] {
  return entries.filter((e) => e.visible(ctx));
}

/** The address of an entry's page, with its search parameters. */
export function menuEntryHref(e: MenuEntry): string {
  if (!e.search) return e.path;
  return `${e.path}?${new URLSearchParams(e.search).toString()}`;
}

/** Lower case, no accents, separators as blanks, one blank between words. */
export function normalizeSearchText(text: string): string {
  return text
    .toLowerCase()
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .replace(/[-_/,.]/g, " ")
    .replace(/\s+/g, " ")
    .trim();
}

/**
 * The entries matching a query, best first: those with a label starting with the query, then
 * those with a label holding it, then the rest; catalogue order within each class. Every word
 * of the query must occur in the entry's labels or keywords.
 */
export function searchMenu(entries: readonly MenuEntry[], query: string, labelsOf: (e: MenuEntry) => readonly string[]): MenuEntry[] {
  const q = normalizeSearchText(query);
  if (!q) return [];
  const words = q.split(" ");
  const ranked: { e: MenuEntry; cls: number; i: number }[] = [];
  entries.forEach((e, i) => {
    const labels = labelsOf(e).map(normalizeSearchText);
    const haystack = [...labels, ...e.keywords.map(normalizeSearchText)].join(" | ");
    if (!words.every((w) => haystack.includes(w))) return;
    const cls = labels.some((l) => l.startsWith(q)) ? 0 : labels.some((l) => l.includes(q)) ? 1 : 2;
    ranked.push({ e, cls, i });
  });
  return ranked.sort((a, b) => a.cls - b.cls || a.i - b.i).map((r) => r.e);
}

/** Two letters for the shop's badge: the first letters of the first two words, else the first two letters. */
export function shopInitials(name: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return "";
  const letters = words.length >= 2 ? [...words[0]].slice(0, 1).concat([...words[1]].slice(0, 1)) : [...words[0]].slice(0, 2);
  return letters.join("").toUpperCase();
}
