// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { createMemoryRouter, RouterProvider } from "react-router";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { createBusiness, currentBusiness, type Business } from "../../data/business";
import { currentDb, getMeta, setMeta } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import { resetDataForTests } from "../../data/testing/reset";
import { OnboardingOverlay } from "./OnboardingOverlay";

let business: Business;

beforeEach(async () => {
  localStorage.clear();
  await resetDataForTests();
  resetLiveQueriesForTests();
  business = await createBusiness({ name: "Duka la Zawadi", phone: "", industry: "wholesale", language: "en", owner: { name: "Zawadi", whatsapp: "254711000222", email: "" }, country: "KE" });
});
afterEach(cleanup);

function show() {
  const router = createMemoryRouter([{ path: "*", element: <OnboardingOverlay /> }], { initialEntries: ["/app"] });
  render(<RouterProvider router={router} />);
  return router;
}

const cardTitles = async () => {
  const titles: string[] = [];
  for (;;) {
    titles.push(screen.getByRole("heading").textContent ?? "");
    const next = screen.queryByRole("button", { name: "Next" });
    if (!next) return titles;
    await act(async () => void fireEvent.click(next));
  }
};

describe("the onboarding overlay", () => {
  it("shows a helper the tour without owner-only cards or the guided set-up, and only once on this device", async () => {
    await setMeta("role", "helper");
    await setMeta("guide_seen", ["another-business"]);
    show();
    await screen.findByRole("dialog", { name: "Welcome tour" });
    expect(await cardTitles()).toEqual(["Welcome, Duka la Zawadi", "Two prices, one list", "Deliver to shops", "Works without internet", "Some things are for the owner"]);
    await act(async () => void fireEvent.click(screen.getByRole("button", { name: "Start using the app" })));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(await getMeta("guide_seen")).toEqual(["another-business", business.id]);
    expect((await currentBusiness())?.settings?.onboarding).toBeUndefined();
  });

  it("closes the guided set-up for good, unseen, when the first sale already exists", async () => {
    await setMeta("guide_seen", [business.id]);
    const now = Date.now();
    await currentDb().sales.put({ id: "s-1", business_id: business.id, created_at: now, updated_at: now, deleted_at: null, kind: "sale", status: "open", sold_at: now, items: [], total: 0 });
    show();
    await waitFor(async () => expect((await currentBusiness())?.settings?.onboarding?.guided).toBe(true));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("leads an owner from the tour into the guided set-up, and to the finish after every step is put off", async () => {
    const router = show();
    await screen.findByRole("dialog", { name: "Welcome tour" });
    const titles = await cardTitles();
    expect(titles).toContain("Credit limits and statements");
    expect(titles.at(-1)).toBe("Now let us set up your business");
    await act(async () => void fireEvent.click(screen.getByRole("button", { name: "Start set-up" })));
    for (const step of ["Add what you sell", "Add a customer", "Make your first sale"]) {
      await screen.findByRole("dialog", { name: step });
      await act(async () => void fireEvent.click(screen.getByRole("button", { name: "Do this later" })));
    }
    await screen.findByRole("heading", { name: "You can finish later" });
    expect((await currentBusiness())?.settings?.onboarding).toEqual({ skipped: ["items", "customer", "sale"] });
    await act(async () => void fireEvent.click(screen.getByRole("button", { name: "Go to Today" })));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect((await currentBusiness())?.settings?.onboarding?.guided).toBe(true);
    expect(router.state.location.pathname).toBe("/app");
  });
});
