// @vitest-environment happy-dom
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { listenForWedgeScans } from "../../lib/scanning";
import { ScannerCheck } from "./ScannerCheck";

// A scanner types its code and Enter faster than a person.
function scan(code: string, into: EventTarget = window) {
  act(() => {
    for (const key of [...code, "Enter"]) into.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
  });
}

beforeEach(() => localStorage.clear());
afterEach(cleanup);

describe("the hardware screen's scanner check", () => {
  it("shows each code the scanner reads and keeps it from other screens' handlers", () => {
    const elsewhere: string[] = [];
    const stop = listenForWedgeScans(({ code }) => void elsewhere.push(code), { fallback: true });
    render(<ScannerCheck />);
    expect(screen.getByRole("status").textContent).toBe("Scan any barcode now to check the scanner.");
    scan("6001001000017");
    expect(screen.getByRole("status").textContent).toBe("The scanner read: 6001001000017");
    expect(screen.getByText("6001001000017").tagName).toBe("CODE");
    scan("ABC-12345");
    expect(screen.getByRole("status").textContent).toBe("The scanner read: ABC-12345");
    expect(elsewhere).toEqual([]);
    // Typing into an ordinary field stays typing.
    const field = document.createElement("input");
    document.body.append(field);
    field.focus();
    scan("999999", field);
    expect(screen.getByRole("status").textContent).toBe("The scanner read: ABC-12345");
    field.remove();
    stop();
  });

  it("with the scanner switched off shows no status and reads nothing", () => {
    localStorage.setItem("tellimoro.scanner-off", "1");
    render(<ScannerCheck />);
    expect(screen.queryByRole("status")).toBeNull();
    act(() => screen.getByRole("switch").click());
    expect(localStorage.getItem("tellimoro.scanner-off")).toBeNull();
    scan("6001001000017");
    expect(screen.getByRole("status").textContent).toBe("The scanner read: 6001001000017");
  });
});
