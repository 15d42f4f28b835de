// The shop's first steps: which small jobs a new business of a kind is offered, in which order,
// and whether its records show each one done. Steps tick themselves off from the data only.
import { industryPreset, isIndustryId, moduleOn, type BusinessModules, type IndustryId, type ModuleId } from "../industries/presets";
import { hasStarterList } from "../products/starter";

export const stepIds = [
  "details",
  "items",
  "opening_stock",
  "variant",
  "serial",
  "supplier",
  "recipe",
  "production",
  "staff",
  "customer",
  "booking",
  "quote",
  "sale",
  "credit",
  "delivery",
  "backup",
  "team",
] as const;

export type StepId = (typeof stepIds)[number];

export const industrySteps: Record<IndustryId, StepId[]> = {
  retail: ["details", "items", "opening_stock", "customer", "sale", "credit", "backup", "team"],
  wholesale: ["details", "items", "opening_stock", "customer", "sale", "delivery", "credit", "backup", "team"],
  salon: ["details", "items", "staff", "customer", "booking", "sale", "backup", "team"],
  clothes: ["details", "variant", "supplier", "customer", "sale", "backup", "team"],
  electronics: ["details", "serial", "items", "supplier", "quote", "sale", "backup", "team"],
  hardware: ["details", "items", "opening_stock", "customer", "quote", "delivery", "backup", "team"],
  chemist: ["details", "items", "supplier", "customer", "sale", "backup", "team"],
  dental: ["details", "items", "staff", "customer", "booking", "quote", "sale", "backup", "team"],
  food: ["details", "items", "sale", "delivery", "backup", "team"],
  bar: ["details", "items", "opening_stock", "staff", "sale", "credit", "backup", "team"],
  water: ["details", "items", "customer", "sale", "delivery", "backup", "team"],
  delivery: ["details", "items", "customer", "delivery", "sale", "backup", "team"],
  manufacturer: ["details", "items", "recipe", "production", "customer", "sale", "delivery", "backup", "team"],
  market: ["details", "items", "sale", "credit", "backup", "team"],
  repairs: ["details", "items", "customer", "booking", "quote", "sale", "backup", "team"],
  services: ["details", "items", "customer", "quote", "booking", "sale", "backup", "team"],
  custom: ["details", "items", "customer", "sale", "backup", "team"],
};

export const moduleSteps: { module: ModuleId; steps: StepId[]; before: StepId }[] = [
  { module: "variants", steps: ["variant"], before: "customer" },
  { module: "serials", steps: ["serial"], before: "customer" },
  { module: "production", steps: ["recipe", "production"], before: "customer" },
  { module: "staff", steps: ["staff"], before: "sale" },
  { module: "bookings", steps: ["booking"], before: "sale" },
  { module: "deliveries", steps: ["delivery"], before: "backup" },
];

export const stepModules: Partial<Record<StepId, ModuleId>> = {
  opening_stock: "stock",
  variant: "variants",
  serial: "serials",
  supplier: "suppliers",
  recipe: "production",
  production: "production",
  staff: "staff",
  booking: "bookings",
  quote: "quotes",
  delivery: "deliveries",
};

/** Settings that onboarding keeps in the business record. */
export interface OnboardingSettings {
  hidden?: boolean;
  skipped?: string[];
  guided?: boolean;
  team?: "alone" | "invited";
}

export interface OnboardingBusiness extends BusinessModules {
  id?: string;
  name?: string;
  phone?: string | null;
  settings?: { onboarding?: OnboardingSettings; staff?: { left_at?: number | null }[] | null; [key: string]: unknown } | null;
}

/** The kind a business's steps follow: an unknown preset counts as custom. */
export function stepIndustry(business: OnboardingBusiness): IndustryId {
  return isIndustryId(business.preset) ? business.preset : "custom";
}

export function firstStepsFor(business: OnboardingBusiness, options: { helpers?: boolean } = {}): StepId[] {
  const list = [...industrySteps[stepIndustry(business)]];
  for (const row of moduleSteps) {
    if (!moduleOn(business, row.module)) continue;
    const missing = row.steps.filter((s) => !list.includes(s));
    if (!missing.length) continue;
    const at = list.indexOf(row.before);
    list.splice(at < 0 ? list.length : at, 0, ...missing);
  }
  return list.filter((s) => !(s === "team" && options.helpers === false) && !(stepModules[s] && !moduleOn(business, stepModules[s]!)));
}

type Row = { deleted_at?: number | null; [key: string]: unknown };

/** The records the done tests read; every list holds live and deleted rows alike. */
export interface OnboardingData {
  business: OnboardingBusiness;
  products: Row[];
  /** Product id → stock on hand in base units. */
  stock: ReadonlyMap<string, number>;
  purchases: Row[];
  productionRuns: Row[];
  customers: Row[];
  appointments: Row[];
  sales: Row[];
  deliveries: Row[];
  /** What customers owe in all. */
  totalOwed: number;
  backupSignedIn: boolean;
}

const live = (r: Row) => r.deleted_at == null;
const counted = (kind: string) => (r: Row) => live(r) && r.status !== "void" && (r.kind ?? "sale") === kind;

export function stepDone(step: StepId, data: OnboardingData): boolean {
  const products = () => data.products.filter(live);
  switch (step) {
    case "details":
      return String(data.business.phone ?? "").trim() !== "";
    case "items":
      return products().length > 0;
    case "opening_stock":
      return products().some((p) => (data.stock.get(String(p.id)) ?? 0) > 0);
    case "variant":
      return products().some((p) => p.variant != null && p.variant !== false);
    case "serial":
      return products().some((p) => Boolean(p.track_serial));
    case "supplier":
      return data.purchases.some(live);
    case "recipe":
      return products().some((p) => {
        const recipe = p.recipe as { materials?: unknown[] } | null | undefined;
        return Array.isArray(recipe?.materials) && recipe!.materials!.length > 0;
      });
    case "production":
      return data.productionRuns.some(live);
    case "staff":
      return (data.business.settings?.staff ?? []).some((s) => s && s.left_at == null);
    case "customer":
      return data.customers.some(live);
    case "booking":
      return data.appointments.some(live);
    case "quote":
      return data.sales.some(counted("quote"));
    case "sale":
      return data.sales.some(counted("sale"));
    case "credit":
      return data.totalOwed > 0 || data.sales.some((s) => counted("sale")(s) && s.due_date != null);
    case "delivery":
      return data.deliveries.some(live);
    case "backup":
      return data.backupSignedIn;
    case "team":
      return data.business.settings?.onboarding?.team != null;
  }
}

export interface FirstStepsProgress {
  steps: { id: StepId; done: boolean }[];
  done: number;
  total: number;
  next: StepId | null;
  complete: boolean;
}

export function firstStepsProgress(business: OnboardingBusiness, data: OnboardingData, options: { helpers?: boolean } = {}): FirstStepsProgress {
  const steps = firstStepsFor(business, options).map((id) => ({ id, done: stepDone(id, data) }));
  const done = steps.filter((s) => s.done).length;
  return { steps, done, total: steps.length, next: steps.find((s) => !s.done)?.id ?? null, complete: done === steps.length };
}

export type GuidedStepId = "items" | "customer" | "sale";

export function guidedSteps(business: OnboardingBusiness): GuidedStepId[] {
  return firstStepsFor(business).includes("customer") ? ["items", "customer", "sale"] : ["items", "sale"];
}

export interface GuidedProgress {
  steps: { id: GuidedStepId; done: boolean; skipped: boolean }[];
  current: GuidedStepId | null;
  done: number;
  closed: boolean;
}

export function guidedProgress(business: OnboardingBusiness, data: OnboardingData): GuidedProgress {
  const skippedIds = business.settings?.onboarding?.skipped ?? [];
  const steps = guidedSteps(business).map((id) => {
    const done = stepDone(id, data);
    return { id, done, skipped: !done && skippedIds.includes(id) };
  });
  const saleDone = steps.some((s) => s.id === "sale" && s.done);
  return {
    steps,
    current: saleDone ? null : (steps.find((s) => !s.done && !s.skipped)?.id ?? null),
    done: steps.filter((s) => s.done).length,
    closed: business.settings?.onboarding?.guided === true,
  };
}

export interface StepRoute {
  to: string;
  search?: Record<string, string | boolean>;
}

export function stepLink(step: StepId, business: OnboardingBusiness): StepRoute {
  switch (step) {
    case "details":
      return { to: "/more/business" };
    case "items":
      return { to: hasStarterList(stepIndustry(business)) ? "/stock/starter" : "/stock/new" };
    case "opening_stock":
    case "recipe":
      return { to: "/stock" };
    case "variant":
    case "serial":
      return { to: "/stock/new" };
    case "supplier":
      return { to: "/stock/purchases/new" };
    case "production":
      return { to: "/stock/production" };
    case "staff":
      return { to: "/more/staff" };
    case "customer":
      return { to: "/customers", search: { add: true } };
    case "booking":
      return { to: "/bookings" };
    case "quote":
      return { to: "/sales/new", search: { kind: "quote" } };
    case "sale":
    case "credit":
      return { to: "/sales/new" };
    case "delivery":
      return { to: "/deliveries" };
    case "backup":
      return { to: "/more/account" };
    case "team":
      return { to: "/more/team" };
  }
}

/** A step's route as one link target. */
export function stepHref(step: StepId, business: OnboardingBusiness): string {
  const { to, search } = stepLink(step, business);
  const query = search ? new URLSearchParams(Object.entries(search).map(([k, v]) => [k, String(v)])).toString() : "";
  return query ? `${to}?${query}` : to;
}

export function isOnboardingHidden(business: OnboardingBusiness | null | undefined): boolean {
  return business?.settings?.onboarding?.hidden === true;
}

export { industryPreset };
