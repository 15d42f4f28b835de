// @vitest-environment happy-dom
// The saved-discount editor stores its one edit into the list as it stands when saved: a change
// to another discount that synced in while the sheet was open stays.
import { afterEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { currentBusiness } from "../../data/business";
import { currentDb } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import type { SavedDiscount } from "../../lib/sale-screen";
import { openShop } from "../../lib/selling/testing/fixture";
import { SavedDiscountSheet } from "./SavedDiscountSheet";

const d = (id: string, name: string, value = 10): SavedDiscount => ({
  id, name, kind: "percent", value, applies_to: "sale", product_ids: [], categories: [], on: true, starts: "", ends: "",
});

afterEach(() => {
  cleanup();
  resetLiveQueriesForTests();
});

/** The list as another device's change arrives: straight into the store, as a pull writes it. */
async function syncedIn(list: SavedDiscount[]): Promise<void> {
  const b = (await currentBusiness())!;
  await currentDb().businesses.put({ ...b, settings: { ...b.settings, discounts: list as never }, updated_at: b.updated_at + 1 });
}

const stored = async () => ((await currentBusiness())?.settings?.discounts ?? []).map((x) => [x.id, x.name, x.value]);

describe("the saved-discount editor", () => {
  it.each<[string, SavedDiscount, boolean, (string | number)[][]]>([
    ["saving a change to one", d("easter", "Easter"), false, [["easter", "Easter week", 10], ["eid", "Eid", 15], ["new", "Madaraka", 5]]],
    ["saving a new one", d("fresh", ""), true, [["easter", "Easter", 10], ["eid", "Eid", 15], ["new", "Madaraka", 5], ["fresh", "Easter week", 20]]],
  ])("keeps what synced in while it was open when %s", async (_what, discount, isNew, after) => {
    await openShop();
    await syncedIn([d("easter", "Easter"), d("eid", "Eid")]);
    render(<SavedDiscountSheet discount={discount} isNew={isNew} currency="KES" onClose={() => {}} />);
    await screen.findByRole("button", { name: "Save" });
    // Meanwhile another phone changes Eid to 15% and adds Madaraka.
    await syncedIn([d("easter", "Easter"), d("eid", "Eid", 15), d("new", "Madaraka", 5)]);
    fireEvent.change(screen.getByLabelText("Name"), { target: { value: "Easter week" } });
    if (isNew) fireEvent.change(screen.getByLabelText("Percent off"), { target: { value: "20" } });
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(async () => expect(await stored()).toEqual(after));
  });

  it("deletes only its own discount from the list as it stands", async () => {
    await openShop();
    await syncedIn([d("easter", "Easter"), d("eid", "Eid")]);
    render(<SavedDiscountSheet discount={d("easter", "Easter")} isNew={false} currency="KES" onClose={() => {}} />);
    await screen.findByRole("button", { name: "Delete discount" });
    await syncedIn([d("easter", "Easter"), d("eid", "Eid", 15)]);
    fireEvent.click(screen.getByRole("button", { name: "Delete discount" }));
    await waitFor(async () => expect(await stored()).toEqual([["eid", "Eid", 15]]));
  });
});
