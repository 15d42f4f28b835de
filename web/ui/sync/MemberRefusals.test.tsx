// @vitest-environment happy-dom
// What the backup refused from the helpers, on the owner's backup screen and Today: each
// helper's records by kind and reason, with the way to settle it; nothing for a helper.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { cleanup, render, screen, within } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { initAuth } from "../../data/account";
import { resetAccountForTests, setUserFromSession } from "../../data/account/session";
import { updateSettings } from "../../data/business";
import { setMeta, type SyncTable } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import { MEMBER_REFUSALS_KEY } from "../../data/member-refusals";
import { openShop } from "../../lib/selling/testing/fixture";
import { todayCard } from "../today/testing/today-card";
import { BackupScreen } from "./BackupScreen";

let n = 0;
const refused = (user_id: string, name: string, table: SyncTable, reason: string, right: string | null) => ({
  id: ++n, user_id, name, table, record_id: `r${n}`, reason, right, rows: 3, first_at: 1000 + n, last_at: 2000 + n, times: 1,
});

beforeEach(async () => {
  localStorage.clear();
  resetAccountForTests();
  await openShop();
  await setMeta("role", "owner");
  await initAuth();
  setUserFromSession({ user: { id: "owner-1", email: "amina@example.com", is_anonymous: false } } as never);
});
afterEach(() => {
  cleanup();
  resetLiveQueriesForTests();
});

const backup = () =>
  render(
    <MemoryRouter>
      <BackupScreen />
    </MemoryRouter>,
  );

describe("what the backup refused from the helpers", () => {
  it("shows the owner each helper's refused records with the right to give, the message to send and the note to clear", async () => {
    // The owner named the first helper; the second is known by the name they joined with.
    await updateSettings((s) => ({ ...s, helpers: { h1: { name: "Juma Otieno" } } }));
    await setMeta(MEMBER_REFUSALS_KEY, [
      refused("h1", "Juma", "sales", "not_allowed", "credit"),
      refused("h1", "Juma", "sales", "not_allowed", "credit"),
      refused("h2", "Akinyi", "payments", "owner_only", null),
    ]);
    backup();
    const section = within(await screen.findByTestId("member-refused"));
    expect(section.getByRole("heading").textContent).toBe("Refused from your helpers");
    const [payments, sales] = section.getAllByRole("listitem");
    expect(within(sales).getByText("Juma Otieno: 2 sales")).toBeTruthy();
    expect(within(sales).getByText("Needs the right “Sell on credit”. It waits on Juma Otieno's phone and is backed up once you give it.")).toBeTruthy();
    expect(within(sales).getByRole("link", { name: "Give the right" }).getAttribute("href")).toBe("/more/team?helper=h1");
    const tell = decodeURIComponent(within(sales).getByRole("link", { name: "Tell Juma Otieno" }).getAttribute("href") ?? "");
    expect(tell).toContain("refused this from your phone: 2 sales. It needs the right “Sell on credit”");
    expect(within(sales).getByRole("button", { name: "Clear" })).toBeTruthy();
    // Owner's work has no right to give: only telling the helper, or clearing.
    expect(within(payments).getByText("Akinyi: 1 payment")).toBeTruthy();
    expect(within(payments).getByText("Only you can do this, not a helper.")).toBeTruthy();
    expect(within(payments).queryByRole("link", { name: "Give the right" })).toBeNull();
    expect(within(payments).getByRole("link", { name: "Tell Akinyi" })).toBeTruthy();
  });

  it("is on Today as one card: the helper and records named for one kind, counted for more, leading to the backup screen", async () => {
    await setMeta(MEMBER_REFUSALS_KEY, [refused("h1", "Juma", "sales", "not_allowed", "credit")]);
    expect(await todayCard("Not backed up from Juma: 1 sale")).toEqual({ to: "/more/account", className: expect.stringContaining("tone-bad") });
    cleanup();
    resetLiveQueriesForTests();
    await setMeta(MEMBER_REFUSALS_KEY, [refused("h1", "Juma", "sales", "not_allowed", "credit"), refused("h2", "Akinyi", "expenses", "not_allowed", "expenses")]);
    expect((await todayCard("2 records from your helpers could not be backed up")).to).toBe("/more/account");
  });

  it("shows a helper nothing of it", async () => {
    await setMeta(MEMBER_REFUSALS_KEY, [refused("h1", "Juma", "sales", "not_allowed", "credit")]);
    await setMeta("role", "helper");
    backup();
    await screen.findByTestId("backup-state");
    expect(screen.queryByTestId("member-refused")).toBeNull();
  });
});
