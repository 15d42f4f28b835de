// The tutorial index: what each tutorial is, who may see it and which screens it belongs to.
// Articles live in the category chunks under ./content; an entry without an article is not shown.
import { industryIds, industryPresets } from "../industries/presets";
import type { TutorialEntry } from "./types";

type Extra = Partial<Omit<TutorialEntry, "slug" | "category" | "title">>;
function entry(slug: string, category: TutorialEntry["category"], en: string, sw: string, extra: Extra = {}): TutorialEntry {
  return { slug, category, title: { en, sw }, video: false, audience: "everyone", routes: [], related: [], ...extra };
}

const general: TutorialEntry[] = [
  entry("today-screen", "getting-started", "The Today screen", "Skrini ya Leo", { video: true, routes: ["/app"], related: ["make-a-sale", "find-a-page"] }),
  entry("find-a-page", "getting-started", "Find a page", "Tafuta ukurasa", { routes: ["/more/"], related: ["today-screen"] }),
  entry("make-a-sale", "selling", "Make a sale", "Fanya mauzo", { video: true, routes: ["/sales/new", "/sales/"], related: ["sell-on-credit", "add-products"] }),
  entry("sell-on-credit", "selling", "Sell on credit", "Uza kwa mkopo", { video: true, routes: ["/sales/new"], related: ["record-a-payment", "add-customers"] }),
  entry("add-customers", "customers", "Add customers", "Ongeza wateja", { video: true, routes: ["/customers/"], related: ["sell-on-credit", "customer-page"] }),
  entry("record-a-payment", "customers", "Record a payment", "Rekodi malipo", { video: true, routes: ["/customers/$id"], related: ["sell-on-credit", "customer-page"] }),
  entry("customer-page", "customers", "A customer's page", "Ukurasa wa mteja", { routes: ["/customers/$id"], related: ["record-a-payment"] }),
  entry("add-products", "stock", "Add products", "Ongeza bidhaa", { video: true, audience: "owner", routes: ["/stock/new", "/stock/"], related: ["make-a-sale"] }),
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
