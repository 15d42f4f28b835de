// The shape of the landing page's section texts; every language fills the same keys.
import type { IndustryId, ModuleId } from "../../../lib/industries/presets";

export type ProblemId = "deni" | "profit" | "stock" | "staff" | "receipt";
export type CounterRowId = "bookings" | "deliveries" | "production" | "staff" | "serials" | "variants" | "expiry" | "low" | "quotes" | "customers";

export interface LandingSections {
  counter: {
    prompt: string;
    caption: string;
    yourBusiness: string;
    salesCount: string;
    short: Record<IndustryId, string>;
    rows: Record<CounterRowId, string>;
  };
  demo: {
    label: string;
    hint: string;
    network: string;
    networkOn: string;
    networkOff: string;
    dueDay: string;
    savedOnPhone: string;
    sending: string;
    allPaid: string;
    reset: string;
  };
  problems: {
    title: string;
    lead: string;
    problemTag: string;
    fixTag: string;
    items: Record<ProblemId, { problem: string; title: string; body: string }>;
    deniCaption: string;
    staffName: string;
    receipt: { items: [string, string][]; total: string; totalValue: string; sent: string };
    stock: { rows: { name: string; left: string; low?: boolean }[]; low: string };
  };
  offline: { title: string; lead: string; steps: { title: string; body: string }[] };
  industries: {
    title: string;
    lead: string;
    modules: Record<ModuleId, string>;
    wording: { services: string; menu: string };
    containers: string;
    priceLevel: string;
    simple: string;
    custom: string;
    more: string;
  };
  features: { title: string; lead: string; soon: string; groups: { name: string; items: { text: string; soon?: boolean }[] }[] };
  faq: { title: string; items: { q: string; a: string }[] };
  guides: { title: string; all: string };
}

/** The made-up shop and customers of the demonstrations, and the page's currency. */
export interface LandingDemoData {
  currency: string;
  factor: number;
  shop: string;
  customer: string;
  debtors: [string, string, string];
}
