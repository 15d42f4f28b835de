// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import { resetLanguageStateForTests, setLanguage } from "../i18n/store";
import { CountrySelect } from "./CountrySelect";

afterEach(() => {
  cleanup();
  resetLanguageStateForTests();
  localStorage.clear();
});

it("offers the 54 countries by translated name with flag and currency, and reports the code", () => {
  setLanguage("fr");
  const onChange = vi.fn();
  render(<CountrySelect value="KE" onChange={onChange} />);
  const select = screen.getByLabelText("Pays") as HTMLSelectElement;
  const options = [...select.options];
  expect(options).toHaveLength(54);
  expect(options[0].textContent).toBe("\u{1F1FF}\u{1F1E6} Afrique du Sud · ZAR");
  expect(select.value).toBe("KE");
  expect(screen.getByText("Définit votre monnaie, le taux de TVA, le mobile money et le format des numéros.")).toBeTruthy();
  fireEvent.change(select, { target: { value: "SN" } });
  expect(onChange).toHaveBeenCalledWith("SN");
});

it("shows a given hint in place of the usual one", () => {
  render(<CountrySelect value="KE" onChange={() => {}} hint="Where the shop is" />);
  expect(screen.getByText("Where the shop is")).toBeTruthy();
});
