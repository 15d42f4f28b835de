// @vitest-environment happy-dom
// An animated move draws the new page inside the view transition's own callback, and a click
// the browser keeps for itself (a new tab) is left to it.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { flushSync } from "react-dom";
import { createBrowserRouter, RouterProvider } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AppLink } from "./app-link";

const shown: (string | null)[] = [];

beforeEach(() => {
  shown.length = 0;
  class FakeTransition {
    get types() {
      return new Set<string>();
    }
  }
  vi.stubGlobal("ViewTransition", FakeTransition);
  document.startViewTransition = ((update: () => void | Promise<void>) => {
    void update();
    // What the page shows as the callback returns: the browser animates from there.
    shown.push(document.querySelector("h1")?.textContent ?? null);
    const done = Promise.resolve();
    return { ready: done, finished: done, updateCallbackDone: done, skipTransition: () => {}, types: new Set() };
  }) as unknown as Document["startViewTransition"];
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  delete (document as { startViewTransition?: unknown }).startViewTransition;
});

function shop() {
  window.history.replaceState(null, "", "/customers");
  const router = createBrowserRouter(
    [
      { path: "/customers", element: <><h1>Customers</h1><AppLink to="/customers/c1">Amina</AppLink></> },
      { path: "/customers/:id", element: <h1>Amina's page</h1> },
    ],
  );
  // As react-router/dom's provider does in the page.
  render(<RouterProvider router={router} flushSync={flushSync as (fn: () => unknown) => undefined} />);
  return router;
}

describe("AppLink", () => {
  it("draws the new page inside the transition's callback", async () => {
    const router = shop();
    await act(async () => {
      fireEvent.click(screen.getByText("Amina"));
    });
    expect(shown).toEqual(["Amina's page"]);
    expect(router.state.location.pathname).toBe("/customers/c1");
    expect(document.documentElement.getAttribute("data-vt")).toBe("forward");
  });

  it("leaves a click with a modifier key to the browser", async () => {
    const router = shop();
    await act(async () => {
      fireEvent.click(screen.getByText("Amina"), { ctrlKey: true });
    });
    expect(shown).toEqual([]);
    expect(router.state.location.pathname).toBe("/customers");
  });
});
