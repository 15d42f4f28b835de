// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { resetLanguageStateForTests, setLanguage } from "../i18n/store";
import { IndustryPicker, IndustrySummary, ModuleSwitches } from "./controls";

afterEach(() => {
  cleanup();
  resetLanguageStateForTests();
  localStorage.clear();
});

const lines = () => screen.getAllByRole("listitem").map((li) => li.textContent?.trim());

describe("IndustrySummary", () => {
  it("lists for a market vendor only what is always there, the goods line and the starter line", () => {
    render(<IndustrySummary industry="market" />);
    expect(screen.getByRole("heading").textContent).toBe("Set up for you");
    expect(lines()).toEqual([
      "Sales, receipts, customers and what they owe",
      "Your products, with prices and stock",
      "A ready list of common items to add in one go",
    ]);
    cleanup();
    render(<IndustrySummary industry="market" hasStarterList={false} />);
    expect(lines()).toHaveLength(2);
  });

  it("words a dentist's summary for patients, with the modules in order and the fields in the language", () => {
    setLanguage("fr");
    render(<IndustrySummary industry="dental" />);
    expect(lines()).toEqual([
      "Ventes, reçus, patients et ce qu'ils doivent",
      "Vos services et leurs prix",
      "Une liste d'articles courants à ajouter d'un coup",
      "Suivi du stock",
      "Fournisseurs et achats",
      "Devis",
      "Rendez-vous",
      "Personnel et commissions",
      "Fiche patient : Date de naissance, Assurance ou mutuelle, Prochain contrôle prévu",
    ]);
  });

  it("has no starter line for a manufacturer", () => {
    render(<IndustrySummary industry="manufacturer" />);
    expect(lines()).not.toContain("A ready list of common items to add in one go");
    expect(lines().at(-1)).toBe("Customer details: Company or shop name, Location");
  });
});

describe("IndustryPicker", () => {
  it("shows the 17 kinds in order as a radio group and calls back with the chosen id", () => {
    const onChange = vi.fn();
    render(<IndustryPicker value="bar" onChange={onChange} />);
    const group = screen.getByRole("radiogroup", { name: "Type of business" });
    const radios = within(group).getAllByRole("radio");
    expect(radios).toHaveLength(17);
    expect(radios[0].textContent).toContain("Shop or kiosk");
    expect(radios[0].textContent).toContain("General shop, groceries, mini-market");
    expect(radios.filter((r) => r.getAttribute("aria-checked") === "true").map((r) => r.dataset.industry)).toEqual(["bar"]);
    fireEvent.click(radios[7]);
    expect(onChange).toHaveBeenCalledWith("dental");
    fireEvent.keyDown(radios[9], { key: "ArrowDown" });
    expect(onChange).toHaveBeenLastCalledWith("water");
  });
});

describe("ModuleSwitches", () => {
  it("shows the business's own switches over its kind's and passes back the whole set", () => {
    const onChange = vi.fn();
    render(<ModuleSwitches modules={{ stock: false, quotes: true }} industry="salon" onChange={onChange} />);
    const switches = screen.getAllByRole("switch") as HTMLInputElement[];
    expect(switches).toHaveLength(11);
    const on = switches.filter((s) => s.checked).map((s) => s.labels?.[0]?.textContent);
    expect(on).toEqual(["Quotes", "Bookings", "Staff and commissions"]);
    fireEvent.click(screen.getByLabelText("Deliveries"));
    expect(onChange).toHaveBeenCalledWith({ stock: false, quotes: true, deliveries: true });
  });
});
