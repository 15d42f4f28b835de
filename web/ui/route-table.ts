// Every page of the interface: its path, its head, the search parameters it accepts, its guard
// and the module that draws it. The router is built from this table, and the browser tests
// walk it, so a page added here is opened by them too.
import { z } from "zod";
import { pathKind, type PathKind } from "./paths";

/** A head: either dictionary keys (shop pages) or fixed texts (site, portals, admin). */
export interface RouteHead {
  titleKey?: string;
  descKey?: string;
  title?: string;
  description?: string;
  /** The product after the title; "Tellimoro" when not given. */
  product?: string;
  /** The whole document title, when it is not "<title> · <product>". */
  fullTitle?: string;
  /** Public site pages may be indexed by search engines; every other page asks not to be. */
  indexable?: boolean;
}

/** What a guard may answer: go elsewhere (replacing the entry or not) or nothing. */
export interface GuardRedirect {
  to: string;
  replace: boolean;
}
export interface GuardContext {
  installedApp: boolean;
}

export interface RouteEntry {
  /** The pattern: `$name` is a parameter, a trailing `/` marks the index page of a folder. */
  path: string;
  kind: PathKind;
  head?: RouteHead;
  search?: z.ZodObject<z.ZodRawShape>;
  guard?: (ctx: GuardContext) => GuardRedirect | null;
  /** Where the guard always sends the page, whatever the context (for tests and links). */
  redirectsTo?: string;
  /** Routes below this one are drawn inside it (the admin console's shell). */
  layout?: boolean;
  /** The page module's name in web/routes, named like the route. */
  module: string;
}

// ---- search parameter types: every key optional; a value of the wrong type fails the route ----

const text = (max?: number) => (max ? z.string().max(max) : z.string()).optional();
const bool = () =>
  z
    .enum(["true", "false"])
    .transform((v) => v === "true")
    .optional();
const num = () =>
  z
    .string()
    .regex(/^-?\d+(\.\d+)?$/)
    .transform(Number)
    .optional();
const oneOf = <T extends [string, ...string[]]>(...values: T) => z.enum(values).optional();

export function moduleName(path: string): string {
  let p = path.replace(/^\//, "");
  if (p === "") return "index";
  if (p.endsWith("/")) p = `${p}index`;
  return p.replace(/\//g, ".");
}

function headKeyOf(path: string): string {
  const words = path
    .split("/")
    .filter(Boolean)
    .map((seg) => seg.replace(/^\$/, ""))
    .map((seg) => seg.split("-").map((w) => w.charAt(0).toUpperCase() + w.slice(1)).join(""));
  return `head${words.join("")}`;
}

type Extra = Partial<Omit<RouteEntry, "path" | "kind" | "module">>;

function route(path: string, extra: Extra = {}): RouteEntry {
  return { path, kind: pathKind(path), module: moduleName(path), ...extra };
}

/** A shop page whose head comes from the dictionary keys named after its path. */
function app(path: string, extra: Extra = {}): RouteEntry {
  const key = headKeyOf(path);
  return route(path, { head: { titleKey: key, descKey: `${key}Desc` }, ...extra });
}

function site(path: string, title: string, description = ""): RouteEntry {
  return route(path, { head: { title, description, indexable: true } });
}

/** A site page whose whole title is its own, not "<title> · Tellimoro". */
function ownHead(path: string, fullTitle: string): RouteEntry {
  return route(path, { head: { fullTitle, indexable: true } });
}

function plain(path: string, title: string, description: string): RouteEntry {
  return route(path, { head: { title, description } });
}

function admin(path: string, title: string, extra: Extra = {}): RouteEntry {
  return route(path, { head: { title, product: "Tellimoro Admin" }, ...extra });
}

const toInstalledStart: RouteEntry["guard"] = ({ installedApp }) => (installedApp ? { to: "/app", replace: true } : null);
// The M-Pesa link pages stay shut while the link switch is off, which it is in this build.
const mpesaLinkOn = false;
const unlessMpesaLink = (to: string): RouteEntry["guard"] => () => (mpesaLinkOn ? null : { to, replace: false });
const ADMIN_HEAD: RouteHead = { fullTitle: "Admin · Tellimoro" };

export const routeTable: RouteEntry[] = [
  // Landing and public site pages.
  route("/", { head: { fullTitle: "Tellimoro", indexable: true }, guard: toInstalledStart }),
  route("/sw", { head: { fullTitle: "Tellimoro", indexable: true }, guard: toInstalledStart }),
  route("/fr", { head: { fullTitle: "Tellimoro", indexable: true }, guard: toInstalledStart }),
  route("/pt", { head: { fullTitle: "Tellimoro", indexable: true }, guard: toInstalledStart }),
  // Any other language reads as all of them rather than failing the page.
  route("/blog/", { head: { fullTitle: "Tellimoro blog: records, deni, stock and eTIMS for Kenyan businesses", indexable: true }, search: z.object({ lang: oneOf("en", "sw").catch(undefined) }) }),
  site("/blog/$slug", "Blog"),
  ownHead("/compare/", "Compare Tellimoro with a daftari, Excel and big CRMs"),
  site("/compare/$slug", "Compare"),
  ownHead("/for/", "Tellimoro for every kind of business in Kenya"),
  site("/for/$industry", "For your business"),
  ownHead("/guides/", "Guides for small businesses in Kenya | Tellimoro"),
  site("/guides/$slug", "Guides"),
  ownHead("/miongozo/", "Miongozo kwa biashara ndogo Kenya | Tellimoro"),
  site("/miongozo/$slug", "Miongozo"),
  ownHead("/tools/", "Free business tools for Kenya: receipt and invoice maker | Tellimoro"),
  site("/tools/$slug", "Free tools"),
  site("/help/", "Help"),
  site("/help/$slug", "Help"),
  site("/help/sw/", "Msaada"),
  site("/help/sw/$slug", "Msaada"),
  ownHead("/privacy", "Privacy policy | Tellimoro"),
  ownHead("/delete-account", "Delete your account | Tellimoro"),
  ownHead("/feedback", "Send feedback | Tellimoro"),

  // Public plain pages.
  plain("/r/$token", "Receipt", "Your receipt."),
  plain("/join/$code", "You're invited", "Start Tellimoro for free with an invite code."),
  plain("/reset", "Choose a new password", "Set a new password for your Tellimoro account."),
  route("/rep", {
    head: { title: "Sales team", description: "For Tellimoro sales reps: your shops, follow-ups and commission." },
    search: z.object({ invite: text(100) }),
  }),
  plain("/partners", "Partner program", "Influencers and promoters earn cash for every shop that joins Tellimoro with their code."),

  // Admin console: /admin draws the console around the pages below it. Each page's head is its
  // own title; a page about one record puts that record's name there once it is loaded.
  route("/admin", { head: ADMIN_HEAD, layout: true }),
  admin("/admin/", "Overview"),
  admin("/admin/activity", "Activity log"),
  admin("/admin/ai", "AI tools and cost"),
  admin("/admin/analytics", "Analytics"),
  admin("/admin/app-versions", "App versions"),
  admin("/admin/blog", "Auto blog"),
  admin("/admin/crashes", "Crash reports"),
  admin("/admin/features", "Features"),
  admin("/admin/projections", "Projections"),
  admin("/admin/referrals", "Referrals"),
  admin("/admin/settings", "Settings"),
  admin("/admin/sources", "Website and sources"),
  admin("/admin/team", "Admin team"),
  admin("/admin/updates", "Updates"),
  admin("/admin/usage", "App usage"),
  admin("/admin/view-as", "View as", { search: z.object({ user: text(), business: text() }) }),
  admin("/admin/businesses/", "Businesses", { search: z.object({ filter: text() }) }),
  admin("/admin/businesses/$id", "Business"),
  admin("/admin/reps/", "Sales team"),
  admin("/admin/reps/$id", "Sales rep"),
  admin("/admin/users/", "Users"),
  admin("/admin/users/$id", "User"),

  // The shop application.
  app("/app"),
  app("/sales/", { search: z.object({ tab: oneOf("sales", "quotes") }) }),
  app("/sales/new", {
    search: z.object({
      kind: oneOf("sale", "quote"),
      customer: text(),
      quote: text(),
      edit: text(),
      booking: text(),
      mpesa: text(),
      scan: text(),
      paid: num(),
    }),
  }),
  app("/sales/$id", { search: z.object({ send: bool() }) }),
  app("/customers/", { search: z.object({ add: bool() }) }),
  app("/customers/$id"),
  app("/statement/$id"),
  app("/stock/", { search: z.object({ low: bool() }) }),
  app("/stock/$id"),
  app("/stock/new"),
  app("/stock/starter"),
  app("/stock/import"),
  app("/stock/inventory"),
  app("/stock/labels"),
  app("/stock/reorder"),
  app("/stock/expiry"),
  app("/stock/serials", { search: z.object({ q: text() }) }),
  app("/stock/production"),
  app("/stock/transfer"),
  app("/stock/purchases/new", { search: z.object({ supplier: text() }) }),
  app("/stock/suppliers/"),
  app("/stock/suppliers/$id"),
  app("/stock/stocktake/"),
  app("/stock/stocktake/$id"),
  app("/bookings", { search: z.object({ customer: text() }) }),
  app("/deliveries"),
  app("/money/", { guard: unlessMpesaLink("/app"), redirectsTo: "/app" }),
  app("/money/share", {
    search: z.object({ text: text(), title: text(), url: text() }),
    guard: unlessMpesaLink("/app"),
    redirectsTo: "/app",
  }),
  app("/more/"),
  app("/more/account"),
  app("/more/activity"),
  app("/more/business"),
  app("/more/cashup"),
  app("/more/discounts"),
  app("/more/etims"),
  app("/more/expenses"),
  app("/more/export"),
  app("/more/gift-cards"),
  app("/more/help/"),
  // A tutorial's head is its English title; the page sets it once it knows the tutorial.
  route("/more/help/$slug", { head: { title: "Help", description: "A step-by-step guide.", product: "Help" } }),
  app("/more/import", { search: z.object({ shared: bool(), kind: oneOf("debts", "products") }) }),
  // The invite page brings its own description.
  route("/more/invite", { head: { titleKey: "headMoreInvite" } }),
  app("/more/layaway/"),
  app("/more/layaway/$id"),
  app("/more/messages"),
  app("/more/pay-qr", { guard: unlessMpesaLink("/more"), redirectsTo: "/more" }),
  app("/more/performance"),
  app("/more/phone-check"),
  app("/more/pin"),
  app("/more/printer"),
  app("/more/record"),
  app("/more/reminders"),
  app("/more/reports"),
  app("/more/settings"),
  app("/more/shops"),
  app("/more/staff"),
  app("/more/tax"),
  app("/more/team"),
  app("/more/till", { guard: unlessMpesaLink("/more"), redirectsTo: "/more" }),
  route("/more/guide", { guard: () => ({ to: "/more/help", replace: true }), redirectsTo: "/more/help" }),
];

/** The react-router pattern of a table path. */
export function routerPattern(path: string): string {
  const p = path.replace(/\/$/, "") || "/";
  return p.replace(/\$([A-Za-z0-9_]+)/g, ":$1");
}

/**
 * Reads a route's search parameters by its schema: the first value of each key it names,
 * others ignored. Throws `SearchParamError` when a value has the wrong type.
 */
export class SearchParamError extends Error {
  constructor(
    readonly path: string,
    readonly keys: string[],
  ) {
    super(`Wrong search parameter for ${path}: ${keys.join(", ")}`);
    this.name = "SearchParamError";
  }
}

export function parseSearch(entry: RouteEntry, params: URLSearchParams): Record<string, unknown> {
  if (!entry.search) return {};
  const raw: Record<string, string> = {};
  for (const key of Object.keys(entry.search.shape)) {
    const value = params.get(key);
    if (value !== null) raw[key] = value;
  }
  const parsed = entry.search.safeParse(raw);
  if (!parsed.success) throw new SearchParamError(entry.path, [...new Set(parsed.error.issues.map((i) => String(i.path[0])))]);
  return parsed.data as Record<string, unknown>;
}
