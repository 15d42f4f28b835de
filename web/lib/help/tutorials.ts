// The tutorial index: what each tutorial is, who may see it and which screens it belongs to.
// Articles live in the category chunks under ./content; an entry without an article is not shown.
import { industryIds, industryPresets } from "../industries/presets";
import type { TutorialEntry } from "./types";

type Extra = Partial<Omit<TutorialEntry, "slug" | "category" | "title">>;
function entry(slug: string, category: TutorialEntry["category"], en: string, sw: string, extra: Extra = {}): TutorialEntry {
  return { slug, category, title: { en, sw }, video: false, audience: "everyone", routes: [], related: [], ...extra };
}

const v = { video: true };
const owner = { audience: "owner" as const };
const feature = (...features: string[]) => ({ gates: [{ features }] });

const general: TutorialEntry[] = [
  // getting-started
  entry("set-up-your-shop", "getting-started", "Set up your shop", "Weka duka lako", { ...v, routes: ["/more/business"], related: ["choose-your-business-type", "add-products", "make-a-sale"] }),
  entry("choose-your-business-type", "getting-started", "Choose your business type", "Chagua aina ya biashara yako", { ...owner, routes: ["/more/business"], related: ["set-up-your-shop", "language-and-colours"] }),
  entry("today-screen", "getting-started", "The Today screen", "Skrini ya Leo", { ...v, routes: ["/app"], related: ["make-a-sale", "find-a-page"] }),
  entry("language-and-colours", "getting-started", "Language and colours", "Lugha na rangi", { routes: ["/more/"], related: ["find-a-page"] }),
  entry("install-the-app", "getting-started", "Install the app", "Sakinisha programu", { related: ["offline-and-backup", "phone-check"] }),
  entry("offline-and-backup", "getting-started", "Working offline and backup", "Kufanya kazi bila mtandao na nakala", { routes: ["/more/account"], related: ["not-syncing", "account-and-second-phone"] }),
  entry("find-a-page", "getting-started", "Find a page", "Tafuta ukurasa", { routes: ["/more/"], related: ["today-screen", "language-and-colours"] }),
  entry("ask-a-question", "getting-started", "Ask a question", "Uliza swali", { ...feature("ai_help"), routes: ["/more/help"], related: ["contact-support", "find-a-page"] }),
  // selling
  entry("make-a-sale", "selling", "Make a sale", "Fanya mauzo", { ...v, routes: ["/sales/new", "/sales/"], related: ["sell-on-credit", "receipts", "add-products"] }),
  entry("sell-on-credit", "selling", "Sell on credit", "Uza kwa mkopo", { ...v, routes: ["/sales/new"], related: ["record-a-payment", "add-customers", "credit-limits"] }),
  entry("park-a-sale", "selling", "Park a sale", "Weka mauzo kando", { ...v, ...feature("park_sale"), routes: ["/sales/new"], related: ["make-a-sale"] }),
  entry("quotes", "selling", "Quotes", "Makadirio ya bei", { ...v, gates: [{ features: ["quotes"], modules: ["quotes"] }], routes: ["/sales/new"], openSearch: { kind: "quote" }, related: ["invoices", "make-a-sale"] }),
  entry("invoices", "selling", "Invoices", "Ankara", { ...v, routes: ["/sales/$id"], related: ["receipts", "quotes", "statements"] }),
  entry("receipts", "selling", "Receipts", "Risiti", { ...v, routes: ["/sales/$id"], related: ["bluetooth-printer", "invoices"] }),
  entry("returns", "selling", "Returns", "Bidhaa zilizorudishwa", { ...v, ...owner, ...feature("returns"), routes: ["/sales/$id"], related: ["receipts", "make-a-sale"] }),
  entry("wholesale-prices", "selling", "Wholesale prices", "Bei za jumla", { ...owner, ...feature("price_levels"), routes: ["/more/settings"], related: ["add-customers", "add-products"] }),
  entry("voice-entry", "selling", "Say the sale", "Taja mauzo kwa sauti", { ...feature("voice_entry"), routes: ["/sales/new"], related: ["make-a-sale"] }),
  entry("sell-sizes-colours", "selling", "Sell sizes and colours", "Uza saizi na rangi", { ...v, gates: [{ tool: "variants" }], routes: ["/sales/new"], related: ["serials-sizes-colours", "make-a-sale"] }),
  entry("discounts-at-sale", "selling", "Give a discount", "Toa punguzo", { ...v, ...feature("discounts"), routes: ["/sales/new"], related: ["saved-discounts", "make-a-sale"] }),
  entry("saved-discounts", "selling", "Saved discounts", "Punguzo zilizohifadhiwa", { ...owner, ...feature("discounts"), routes: ["/more/discounts"], related: ["discounts-at-sale"] }),
  entry("layaway", "selling", "Layaway", "Lipa kidogo kidogo", { ...v, ...feature("layaway"), routes: ["/more/layaway/", "/more/layaway/$id"], related: ["sell-on-credit", "gift-cards"] }),
  entry("gift-cards", "selling", "Gift cards", "Kadi za zawadi", { ...v, ...feature("gift_cards"), routes: ["/more/gift-cards"], related: ["layaway", "make-a-sale"] }),
  // customers
  entry("add-customers", "customers", "Add customers", "Ongeza wateja", { ...v, routes: ["/customers/"], related: ["sell-on-credit", "customer-page"] }),
  entry("record-a-payment", "customers", "Record a payment", "Rekodi malipo", { ...v, routes: ["/customers/$id"], related: ["sell-on-credit", "customer-page", "statements"] }),
  entry("credit-limits", "customers", "Credit limits", "Kikomo cha mkopo", { ...owner, ...feature("credit_limits"), routes: ["/customers/$id"], related: ["sell-on-credit", "reminders"] }),
  entry("statements", "customers", "Statements", "Taarifa ya akaunti", { ...v, ...owner, routes: ["/statement/$id"], related: ["customer-page", "record-a-payment"] }),
  entry("reminders", "customers", "Debt reminders", "Vikumbusho vya deni", { ...v, routes: ["/more/reminders"], related: ["write-a-message", "sell-on-credit"] }),
  entry("write-a-message", "customers", "Write a message", "Andika ujumbe", { ...owner, ...feature("ai_messages"), routes: ["/more/messages", "/more/reminders"], related: ["reminders"] }),
  entry("customer-page", "customers", "A customer's page", "Ukurasa wa mteja", { routes: ["/customers/$id"], related: ["record-a-payment", "statements"] }),
  // money
  entry("paste-mpesa-sms", "money", "Paste an M-Pesa SMS", "Bandika SMS ya M-Pesa", { ...v, ...feature("mpesa_sms_paste"), needsMpesaApi: true, routes: ["/sales/new"], related: ["make-a-sale"] }),
  entry("link-your-till", "money", "Link your till", "Unganisha till yako", { ...owner, ...feature("mpesa_inbox"), needsMpesaApi: true, routes: ["/more/till"], related: ["shared-sms-pochi"] }),
  entry("shared-sms-pochi", "money", "Shared SMS and Pochi", "SMS za pamoja na Pochi", { ...feature("mpesa_inbox"), needsMpesaApi: true, routes: ["/money/", "/money/share"], related: ["link-your-till"] }),
  entry("cash-up", "money", "End-of-day cash-up", "Kuhesabu pesa jioni", { ...v, ...feature("cash_up"), routes: ["/more/cashup"], related: ["expenses", "reports"] }),
  entry("expenses", "money", "Expenses", "Matumizi", { ...v, ...feature("expenses"), routes: ["/more/expenses"], related: ["cash-up", "reports", "photo-invoice-receipt"] }),
  entry("reports", "money", "Reports and profit", "Ripoti na faida", { ...v, ...owner, routes: ["/more/reports"], related: ["lender-record", "accounting-export"] }),
  entry("lender-record", "money", "A record for your lender", "Rekodi ya biashara kwa mkopeshaji", { ...owner, ...feature("business_record"), routes: ["/more/record"], related: ["reports"] }),
  entry("accounting-export", "money", "Accounting export", "Hamisha rekodi za hesabu", { ...owner, ...feature("accounting_export"), routes: ["/more/export"], related: ["reports", "lender-record"] }),
  // stock
  entry("add-products", "stock", "Add products", "Ongeza bidhaa", { ...v, ...owner, routes: ["/stock/new", "/stock/"], related: ["units", "starter-products", "make-a-sale"] }),
  entry("starter-products", "stock", "Start from a ready list", "Anza na orodha iliyo tayari", { ...owner, ...feature("starter_products"), routes: ["/stock/starter"], related: ["add-products", "stock-import"] }),
  entry("units", "stock", "Units and cartons", "Vipimo na katoni", { ...owner, routes: ["/stock/new"], related: ["add-products"] }),
  entry("count-stock", "stock", "Count stock", "Hesabu bidhaa", { ...v, ...owner, gates: [{ modules: ["stock"] }], routes: ["/stock/inventory", "/stock/$id"], related: ["stocktake", "reorder-list"] }),
  entry("stocktake", "stock", "Stocktake", "Kuhesabu bidhaa zote", { ...v, gates: [{ features: ["stocktake"], modules: ["stock"] }], routes: ["/stock/stocktake/", "/stock/stocktake/$id"], related: ["count-stock"] }),
  entry("labels", "stock", "Print labels", "Chapisha lebo", { ...feature("labels"), routes: ["/stock/labels"], related: ["barcode-scanning", "bluetooth-printer"] }),
  entry("reorder-list", "stock", "Reorder list", "Orodha ya kuagiza", { ...v, ...owner, gates: [{ features: ["reorder"], modules: ["stock"] }], routes: ["/stock/reorder"], related: ["suppliers-and-purchases", "count-stock"] }),
  entry("suppliers-and-purchases", "stock", "Suppliers and purchases", "Wasambazaji na manunuzi", { ...v, ...owner, gates: [{ features: ["suppliers"], modules: ["suppliers"] }], routes: ["/stock/suppliers/", "/stock/purchases/new", "/stock/suppliers/$id"], related: ["reorder-list", "photo-invoice-receipt"] }),
  entry("barcode-scanning", "stock", "Scan barcodes", "Soma barcode", { gates: [{ features: ["barcode_scan"], modules: ["barcode"] }], routes: ["/stock/"], related: ["labels", "scanner-problems"] }),
  entry("expiry-dates", "stock", "Expiry dates", "Tarehe za kuisha muda", { ...v, gates: [{ features: ["expiry_tracking"], modules: ["expiry"] }], routes: ["/stock/expiry"], related: ["suppliers-and-purchases"] }),
  entry("daftari-photo-import", "stock", "Copy your paper book", "Nakili daftari lako", { ...owner, ...feature("daftari_import"), routes: ["/more/import"], related: ["stock-import", "add-customers"] }),
  entry("photo-invoice-receipt", "stock", "Read a bill from a photo", "Soma ankara kwa picha", { ...owner, ...feature("photo_bills"), routes: ["/stock/purchases/new", "/more/expenses"], related: ["suppliers-and-purchases", "expenses"] }),
  entry("menu-import", "stock", "Import your menu", "Leta menyu yako", { ...owner, gates: [{ wording: "menu" }], routes: ["/stock/import"], related: ["stock-import", "add-products"] }),
  entry("stock-import", "stock", "Import a product list", "Leta orodha ya bidhaa", { ...owner, routes: ["/stock/import"], related: ["starter-products", "add-products"] }),
  // tools
  entry("bookings", "tools", "Bookings", "Miadi", { ...v, gates: [{ tool: "bookings" }], routes: ["/bookings"], related: ["staff-commission", "reminders"] }),
  entry("staff-commission", "tools", "Staff and commission", "Wafanyakazi na kamisheni", { ...v, gates: [{ tool: "staff" }], routes: ["/more/staff", "/sales/new"], related: ["bookings", "staff-performance"] }),
  entry("deliveries", "tools", "Deliveries", "Usafirishaji", { ...v, gates: [{ tool: "deliveries" }], routes: ["/deliveries"], related: ["make-a-sale"] }),
  entry("serials-sizes-colours", "tools", "Serial numbers, sizes and colours", "Namba za serial, saizi na rangi", { ...v, gates: [{ tool: "serials" }, { tool: "variants" }], routes: ["/stock/serials", "/stock/new"], related: ["sell-sizes-colours", "add-products"] }),
  entry("production", "tools", "Production", "Uzalishaji", { ...v, ...owner, gates: [{ tool: "production" }], routes: ["/stock/production"], related: ["add-products", "count-stock"] }),
  // team-security
  entry("add-a-helper", "team-security", "Add a helper", "Ongeza msaidizi", { ...owner, ...feature("helpers"), routes: ["/more/team"], related: ["helper-permissions", "app-lock-pin"] }),
  entry("helper-permissions", "team-security", "What a helper may do", "Msaidizi anaruhusiwa nini", { routes: ["/more/team"], related: ["add-a-helper", "activity-log"] }),
  entry("staff-performance", "team-security", "Staff performance", "Utendaji wa wafanyakazi", { ...owner, ...feature("staff_performance"), routes: ["/more/performance"], related: ["staff-commission", "activity-log"] }),
  entry("activity-log", "team-security", "Activity log", "Kumbukumbu ya shughuli", { ...owner, ...feature("shop_activity_log"), routes: ["/more/activity"], related: ["helper-permissions"] }),
  entry("app-lock-pin", "team-security", "Lock the app with a PIN", "Funga programu kwa PIN", { routes: ["/more/pin"], related: ["forgot-pin", "add-a-helper"] }),
  entry("account-and-second-phone", "team-security", "Your account and a second phone", "Akaunti yako na simu ya pili", { routes: ["/more/account"], related: ["offline-and-backup", "reset"] }),
  entry("reset", "team-security", "Start again on this phone", "Anza upya kwenye simu hii", { routes: ["/more/account"], related: ["account-and-second-phone"] }),
  // devices-tax
  entry("bluetooth-printer", "devices-tax", "Connect a receipt printer", "Unganisha printa ya risiti", { ...feature("bluetooth_print"), routes: ["/more/printer"], related: ["printer-problems", "receipts"] }),
  entry("phone-check", "devices-tax", "Phone check", "Kagua simu", { routes: ["/more/phone-check"], related: ["install-the-app", "bluetooth-printer"] }),
  entry("etims", "devices-tax", "KRA eTIMS invoices", "Ankara za kodi za KRA eTIMS", { ...owner, ...feature("etims"), routes: ["/more/etims"], related: ["receipts", "accounting-export"] }),
  // fix-a-problem
  entry("not-syncing", "fix-a-problem", "Records not backing up", "Rekodi hazihifadhiwi mtandaoni", { routes: ["/more/account"], related: ["offline-and-backup", "contact-support"] }),
  entry("forgot-pin", "fix-a-problem", "Forgot the PIN", "Umesahau PIN", { routes: ["/more/pin"], related: ["app-lock-pin", "account-and-second-phone"] }),
  entry("printer-problems", "fix-a-problem", "The printer does not print", "Printa haichapishi", { ...feature("bluetooth_print"), routes: ["/more/printer"], related: ["bluetooth-printer", "contact-support"] }),
  entry("mpesa-sms-not-read", "fix-a-problem", "An M-Pesa SMS is not read", "SMS ya M-Pesa haisomeki", { gates: [{ features: ["mpesa_sms_paste"] }, { features: ["mpesa_inbox"] }], needsMpesaApi: true, related: ["paste-mpesa-sms"] }),
  entry("scanner-problems", "fix-a-problem", "The scanner does not read", "Skana haisomi", { gates: [{ features: ["barcode_scan"], modules: ["barcode"] }], routes: ["/more/printer"], related: ["barcode-scanning", "labels"] }),
  entry("contact-support", "fix-a-problem", "Talk to us", "Ongea nasi", { routes: ["/more/help"], related: ["ask-a-question"] }),
];

/** Quick starts come after the general entries, one per kind of business. */
export const quickStartSlug = (industry: string) => `quick-start-${industry}`;
const quickStarts: TutorialEntry[] = industryIds.map((id) => {
  const name = industryPresets.find((p) => p.id === id)!.name;
  return entry(quickStartSlug(id), "quick-starts", `Your first day: ${name.en}`, `Siku yako ya kwanza: ${name.sw}`, { audience: "owner", industries: [id] });
});

export const tutorialIndex: readonly TutorialEntry[] = [...general, ...quickStarts];
export const entryBySlug: ReadonlyMap<string, TutorialEntry> = new Map(tutorialIndex.map((e) => [e.slug, e]));

const r = (routes: string[], slugs: string[]) => routes.map((route) => [route, slugs] as const);
/** The tutorials of each screen, best first; the header's help button shows the first visible one. */
export const routeTutorials: Readonly<Record<string, readonly string[]>> = Object.fromEntries([
  ...r(["/app"], ["today-screen"]),
  ...r(["/sales/"], ["make-a-sale"]),
  ...r(["/sales/new"], ["make-a-sale", "sell-sizes-colours", "discounts-at-sale", "staff-commission", "serials-sizes-colours"]),
  ...r(["/sales/$id"], ["receipts", "returns", "invoices"]),
  ...r(["/customers/"], ["add-customers"]),
  ...r(["/customers/$id"], ["customer-page", "record-a-payment"]),
  ...r(["/statement/$id"], ["statements"]),
  ...r(["/stock/"], ["add-products", "barcode-scanning"]),
  ...r(["/stock/new"], ["add-products", "serials-sizes-colours"]),
  ...r(["/stock/$id"], ["count-stock", "add-products", "serials-sizes-colours"]),
  ...r(["/stock/inventory"], ["count-stock"]),
  ...r(["/stock/reorder"], ["reorder-list"]),
  ...r(["/stock/starter"], ["starter-products"]),
  ...r(["/stock/import"], ["menu-import", "stock-import"]),
  ...r(["/stock/expiry"], ["expiry-dates"]),
  ...r(["/stock/suppliers/", "/stock/suppliers/$id"], ["suppliers-and-purchases"]),
  ...r(["/stock/purchases/new"], ["suppliers-and-purchases", "photo-invoice-receipt"]),
  ...r(["/stock/serials"], ["serials-sizes-colours"]),
  ...r(["/stock/production"], ["production"]),
  ...r(["/money/", "/money/share"], ["shared-sms-pochi"]),
  ...r(["/bookings"], ["bookings"]),
  ...r(["/deliveries"], ["deliveries"]),
  ...r(["/more/cashup"], ["cash-up"]),
  ...r(["/more/expenses"], ["expenses", "photo-invoice-receipt"]),
  ...r(["/more/reports"], ["reports"]),
  ...r(["/more/record"], ["lender-record"]),
  ...r(["/more/reminders"], ["reminders", "write-a-message"]),
  ...r(["/more/messages"], ["write-a-message"]),
  ...r(["/more/till"], ["link-your-till"]),
  ...r(["/more/import"], ["daftari-photo-import"]),
  ...r(["/more/etims"], ["etims"]),
  ...r(["/more/printer"], ["bluetooth-printer", "printer-problems"]),
  ...r(["/more/phone-check"], ["phone-check"]),
  ...r(["/more/pin"], ["app-lock-pin"]),
  ...r(["/more/account"], ["account-and-second-phone", "offline-and-backup", "not-syncing"]),
  ...r(["/more/team"], ["add-a-helper", "helper-permissions"]),
  ...r(["/more/business"], ["choose-your-business-type"]),
  ...r(["/more/staff"], ["staff-commission"]),
  ...r(["/more/"], ["find-a-page", "language-and-colours"]),
  ...r(["/more/discounts"], ["saved-discounts"]),
  ...r(["/more/layaway/", "/more/layaway/$id"], ["layaway"]),
  ...r(["/more/gift-cards"], ["gift-cards"]),
  ...r(["/stock/stocktake/", "/stock/stocktake/$id"], ["stocktake"]),
  ...r(["/stock/labels"], ["labels"]),
  ...r(["/more/performance"], ["staff-performance"]),
  ...r(["/more/export"], ["accounting-export"]),
  ...r(["/more/activity"], ["activity-log"]),
]);
