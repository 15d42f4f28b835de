// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, renderHook, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { LanguageScreen } from "./LanguageScreen";
import {
  connectViewLanguage,
  getActiveIndustry,
  getStoredLanguage,
  resetLanguageStateForTests,
  setActiveIndustry,
  setLanguage,
  useActiveIndustry,
  useLanguage,
  useLanguageChoice,
} from "./store";
import { useT } from "./useT";
import type { Language } from "./languages";

afterEach(() => {
  cleanup();
  resetLanguageStateForTests();
  localStorage.clear();
  document.documentElement.removeAttribute("lang");
  vi.restoreAllMocks();
});

function refuseStorage() {
  vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
    throw new Error("SecurityError");
  });
  vi.spyOn(Storage.prototype, "removeItem").mockImplementation(() => {
    throw new Error("SecurityError");
  });
}

describe("chosen language", () => {
  it("is none until chosen, then stored, on the document and told to every screen", () => {
    const choice = renderHook(() => useLanguageChoice());
    const language = renderHook(() => useLanguage());
    expect(choice.result.current).toBeNull();
    expect(language.result.current).toBe("en");
    act(() => setLanguage("sw"));
    expect(localStorage.getItem("pembrix.language")).toBe("sw");
    expect(document.documentElement.lang).toBe("sw");
    expect(choice.result.current).toBe("sw");
    expect(language.result.current).toBe("sw");
  });

  it.each([["de"], ["EN"], [""], ["null"]])("treats the stored value %j as none", (stored) => {
    localStorage.setItem("pembrix.language", stored);
    expect(getStoredLanguage()).toBeNull();
  });

  it("lives in memory when storage refuses it", () => {
    refuseStorage();
    setLanguage("pt");
    expect(getStoredLanguage()).toBe("pt");
    expect(document.documentElement.lang).toBe("pt");
  });

  it("belongs to the viewing copy while an admin views a shop, leaving the device's choice alone", () => {
    localStorage.setItem("pembrix.language", "en");
    let viewed: Language | null = "fr";
    connectViewLanguage({ language: () => viewed, setLanguage: (l) => (viewed = l) });
    expect(getStoredLanguage()).toBe("fr");
    setLanguage("sw");
    expect(viewed).toBe("sw");
    expect(localStorage.getItem("pembrix.language")).toBe("en");
    setActiveIndustry("bar");
    expect(getActiveIndustry()).toBe("bar");
    expect(localStorage.getItem("pembrix.industry")).toBeNull();
  });

  it("shows a viewing copy with no language of its own in English, not in the device's language shown before", () => {
    setLanguage("sw");
    const language = renderHook(() => useLanguage());
    expect(language.result.current).toBe("sw");
    act(() => connectViewLanguage({ language: () => null, setLanguage: () => {} }));
    expect(language.result.current).toBe("en");
  });
});

describe("active business kind", () => {
  it("stores a kind, removes it for none, and ignores ids that are not kinds", () => {
    setActiveIndustry("salon");
    expect(localStorage.getItem("pembrix.industry")).toBe("salon");
    setActiveIndustry("bakery");
    expect(getActiveIndustry()).toBeNull();
    expect(localStorage.getItem("pembrix.industry")).toBeNull();
    localStorage.setItem("pembrix.industry", "bar");
    resetLanguageStateForTests();
    expect(getActiveIndustry()).toBe("bar");
    localStorage.setItem("pembrix.industry", "pub");
    resetLanguageStateForTests();
    expect(getActiveIndustry()).toBeNull();
  });

  it("notifies only on a change, and lives in memory when storage refuses it", () => {
    const hook = renderHook(() => useActiveIndustry());
    const renders = vi.fn();
    renderHook(() => renders(useActiveIndustry()));
    renders.mockClear();
    act(() => setActiveIndustry("food"));
    expect(hook.result.current).toBe("food");
    const after = renders.mock.calls.length;
    act(() => setActiveIndustry("food"));
    expect(renders.mock.calls.length).toBe(after);
    refuseStorage();
    act(() => setActiveIndustry("dental"));
    expect(hook.result.current).toBe("dental");
  });

  it("is what useT words its texts by, with a new function only on a change", () => {
    const { result, rerender } = renderHook(() => useT());
    const first = result.current;
    rerender();
    expect(result.current).toBe(first);
    expect(first("navStock")).toBe("Stock");
    act(() => setActiveIndustry("bar"));
    expect(result.current("navStock")).toBe("Drinks");
    const second = result.current;
    act(() => setLanguage("sw"));
    expect(result.current("navStock")).toBe("Vinywaji");
    expect(result.current).not.toBe(second);
    expect(second).not.toBe(first);
  });
});

describe("LanguageScreen", () => {
  it("offers the four languages in order, each in its own words, and marks the choice", () => {
    const chosen = vi.fn();
    render(<LanguageScreen onChosen={chosen} />);
    expect(screen.getByRole("heading").textContent).toBe("Choose your language");
    expect(screen.getByText("Chagua lugha yako").getAttribute("lang")).toBe("sw");
    const buttons = screen.getAllByRole("button");
    expect(buttons.map((b) => b.textContent)).toEqual(["English", "Kiswahili", "Français", "Português"]);
    expect(buttons.map((b) => b.getAttribute("aria-pressed"))).toEqual(["false", "false", "false", "false"]);
    fireEvent.click(buttons[2]);
    expect(chosen).toHaveBeenCalledWith("fr");
    expect(localStorage.getItem("pembrix.language")).toBe("fr");
    expect(screen.getAllByRole("button").map((b) => b.getAttribute("aria-pressed"))).toEqual(["false", "false", "true", "false"]);
  });
});
