import { describe, expect, it } from "vitest";
import { stepText } from "./step-texts";
import { firstStepsFor, firstStepsProgress, guidedProgress, guidedSteps, stepDone, stepHref, stepIds, type OnboardingBusiness, type OnboardingData, type StepId } from "./steps";
import { tourCardsFor } from "./tour";
import { tourCards } from "./tour-cards";
import { industryIds } from "../industries/presets";

const shop = (preset: string, modules: Record<string, boolean> = {}, settings: OnboardingBusiness["settings"] = {}): OnboardingBusiness => ({ id: "b1", name: "Duka", preset, modules, phone: "", settings });

function data(business: OnboardingBusiness, rows: Partial<OnboardingData> = {}): OnboardingData {
  return { business, products: [], stock: new Map(), purchases: [], productionRuns: [], customers: [], appointments: [], sales: [], deliveries: [], totalOwed: 0, backupSignedIn: false, ...rows };
}

describe("firstStepsFor", () => {
  it.each([
    ["food with variants gets variant after team (no customer to go before)", shop("food", { variants: true }), {}, ["details", "items", "sale", "delivery", "backup", "team", "variant"]],
    ["retail with variants and serials, stock off", shop("retail", { variants: true, serials: true, stock: false }), {}, ["details", "items", "variant", "serial", "customer", "sale", "credit", "backup", "team"]],
    ["retail without the helpers feature", shop("retail"), { helpers: false }, ["details", "items", "opening_stock", "customer", "sale", "credit", "backup", "team"].filter((s) => s !== "team")],
    ["an unknown preset reads as custom; bookings on goes before sale", shop("bakery", { bookings: true }), {}, ["details", "items", "customer", "booking", "sale", "backup", "team"]],
    ["a module step already listed is not added twice; deliveries off drops it", shop("wholesale", { deliveries: false, staff: true }), {}, ["details", "items", "opening_stock", "customer", "staff", "sale", "credit", "backup", "team"]],
    ["salon keeps its own order", shop("salon"), {}, ["details", "items", "staff", "customer", "booking", "sale", "backup", "team"]],
  ])("%s", (_name, business, options, expected) => {
    expect(firstStepsFor(business, options)).toEqual(expected);
  });

  it("drops the team step from the count when helpers are off", () => {
    const b = shop("market");
    expect(firstStepsProgress(b, data(b), { helpers: false }).total).toBe(firstStepsProgress(b, data(b)).total - 1);
  });
});

describe("stepDone", () => {
  const b = shop("retail", {}, { staff: [{ left_at: 5 }] });
  const cases: [StepId, Partial<OnboardingData>, boolean][] = [
    ["details", { business: { ...b, phone: "  " } }, false],
    ["details", { business: { ...b, phone: " 0712 " } }, true],
    ["items", { products: [{ id: "p", deleted_at: 3 }] }, false],
    ["opening_stock", { products: [{ id: "p" }], stock: new Map([["p", 0]]) }, false],
    ["opening_stock", { products: [{ id: "p" }], stock: new Map([["p", 2]]) }, true],
    ["opening_stock", { products: [{ id: "p", deleted_at: 1 }], stock: new Map([["p", 2]]) }, false],
    ["variant", { products: [{ id: "p", variant: { group: "g" } }] }, true],
    ["serial", { products: [{ id: "p", track_serial: true }] }, true],
    ["recipe", { products: [{ id: "p", recipe: { materials: [] } }] }, false],
    ["recipe", { products: [{ id: "p", recipe: { materials: [{ product_id: "x" }] } }] }, true],
    ["staff", {}, false],
    ["staff", { business: shop("retail", {}, { staff: [{ left_at: 5 }, { left_at: null }] }) }, true],
    ["sale", { sales: [{ id: "s", kind: "sale", status: "void" }] }, false],
    ["sale", { sales: [{ id: "s", kind: "quote", status: "open" }] }, false],
    ["quote", { sales: [{ id: "s", kind: "quote", status: "open" }] }, true],
    ["sale", { sales: [{ id: "s", kind: "sale", status: "paid", deleted_at: 9 }] }, false],
    ["credit", { totalOwed: 50 }, true],
    ["credit", { sales: [{ id: "s", kind: "sale", status: "paid", due_date: 1 }] }, true],
    ["credit", { sales: [{ id: "s", kind: "sale", status: "void", due_date: 1 }] }, false],
    ["backup", { backupSignedIn: true }, true],
    ["team", { business: shop("retail", {}, { onboarding: { team: "alone" } }) }, true],
    ["customer", { customers: [{ id: "c", deleted_at: 4 }] }, false],
  ];
  it.each(cases)("%s with %o → %s", (step, rows, done) => {
    expect(stepDone(step, data(b, rows))).toBe(done);
  });
});

describe("guided set-up", () => {
  it("offers items, customer and sale, or items and sale without a customer step; clothes still gets items", () => {
    expect(guidedSteps(shop("retail"))).toEqual(["items", "customer", "sale"]);
    expect(guidedSteps(shop("food"))).toEqual(["items", "sale"]);
    expect(guidedSteps(shop("clothes"))).toEqual(["items", "customer", "sale"]);
  });

  it("moves past skipped steps, and ends as soon as the sale is done", () => {
    const b = shop("retail", {}, { onboarding: { skipped: ["items", "customer"] } });
    let g = guidedProgress(b, data(b));
    expect(g.current).toBe("sale");
    expect(g.steps.map((s) => s.skipped)).toEqual([true, true, false]);
    g = guidedProgress(b, data(b, { products: [{ id: "p" }] }));
    expect(g.steps[0]).toEqual({ id: "items", done: true, skipped: false });
    const all = shop("retail", {}, { onboarding: { skipped: ["items", "customer", "sale"], guided: true } });
    expect(guidedProgress(all, data(all))).toMatchObject({ current: null, closed: true });
    g = guidedProgress(b, data(b, { sales: [{ id: "s", kind: "sale", status: "paid" }] }));
    expect(g).toMatchObject({ current: null, done: 1, closed: false });
  });
});

describe("links and texts", () => {
  it("links steps to their pages", () => {
    expect(stepHref("items", shop("retail"))).toBe("/stock/starter");
    expect(stepHref("items", shop("manufacturer"))).toBe("/stock/new");
    expect(stepHref("customer", shop("retail"))).toBe("/customers?add=true");
    expect(stepHref("quote", shop("retail"))).toBe("/sales/new?kind=quote");
  });

  it("words a step by the kind first, then by the wording, then in general, in all four languages", () => {
    expect(stepText("customer", "dental", "services").title.en).toBe("Add a patient");
    expect(stepText("items", "food", "menu").title.en).toBe("Add your menu");
    expect(stepText("items", "salon", "services").title.en).toBe("Add your services and prices");
    expect(stepText("items", "retail", "goods").title.en).toBe("Add what you sell");
    expect(stepText("backup", "retail", "goods").title.en).toBe("Back up your records");
    for (const id of stepIds)
      for (const kind of industryIds) {
        const s = stepText(id, kind, "goods");
        for (const lang of ["en", "sw", "fr", "pt"] as const) expect(s.title[lang] && s.hint[lang], `${id} ${kind} ${lang}`).toBeTruthy();
      }
  });
});

describe("tourCardsFor", () => {
  it("frames the kind's cards with welcome, offline and a last card for the viewer", () => {
    const owner = tourCardsFor(shop("wholesale"), "owner", true);
    expect(owner.map((c) => ("key" in c.title ? c.title.key : c.title.texts.en))).toEqual([
      "tourWelcomeTitle",
      "Two prices, one list",
      "Deliver to shops",
      "Credit limits and statements",
      "tourOfflineTitle",
      "tourSetUpTitle",
    ]);
    const helper = tourCardsFor(shop("wholesale"), "helper", true);
    expect(helper).toHaveLength(5);
    expect(helper.at(-1)!.title).toEqual({ key: "tourHelperTitle" });
    expect(tourCardsFor(shop("retail"), "owner", false).at(-1)!.title).toEqual({ key: "tourStepsTitle" });
    for (const kind of industryIds) for (const card of tourCards[kind]) for (const lang of ["en", "sw", "fr", "pt"] as const) expect(card.title[lang] && card.body[lang]).toBeTruthy();
  });
});
