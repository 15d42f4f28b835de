// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { MemoryRouter } from "react-router";
import { HAD_ACCOUNT_KEY, initAuth } from "../../data/account";
import { resetAccountForTests, setUserFromSession } from "../../data/account/session";
import { createBusiness } from "../../data/business";
import { currentDb, getMeta, setMeta, type SyncTable } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import { REFUSALS_KEY } from "../../data/refusals";
import { resetDataForTests } from "../../data/testing/reset";
import { BackupScreen } from "./BackupScreen";

beforeEach(async () => {
  localStorage.clear();
  resetAccountForTests();
  await resetDataForTests();
  resetLiveQueriesForTests();
  await createBusiness({
    name: "Duka la Amina",
    phone: "",
    industry: "shop",
    language: "en",
    owner: { name: "Amina", whatsapp: "254712345678", email: "amina@example.com" },
    helperName: "Juma",
    country: "KE",
  });
});

afterEach(cleanup);

const draw = () =>
  render(
    <MemoryRouter>
      <BackupScreen />
    </MemoryRouter>,
  );

describe("BackupScreen without an account", () => {
  it("tells the owner of a shop a helper set up who creates the login, above the sign-up form with the owner's e-mail", async () => {
    draw();
    expect(
      (await screen.findByRole("note")).textContent,
    ).toBe("Juma set up this shop. When Amina is here, they create the login: their email and a password. After that the shop is theirs on any phone, and they can add Juma as a helper.");
    expect(screen.getByText(/^Choose a password for amina@example.com and your account is ready\./)).toBeTruthy();
    expect((screen.getByLabelText("Email") as HTMLInputElement).value).toBe("amina@example.com");
    expect(screen.getByLabelText("Password").getAttribute("autocomplete")).toBe("new-password");
  });

  it("asks a device that was signed out to sign in again, without the note", async () => {
    localStorage.setItem(HAD_ACCOUNT_KEY, "1");
    resetAccountForTests();
    draw();
    await screen.findByText("You were signed out. Sign in again to back up and see your team's sales.");
    expect(screen.queryByRole("note")).toBeNull();
    expect(screen.getByLabelText("Password").getAttribute("autocomplete")).toBe("current-password");
  });
});

describe("BackupScreen with an account", () => {
  const refusal = (table: SyncTable, id: string, message: string, undone = false) => ({ table, id, message, at: Date.now(), ...(undone ? { undone: true } : {}) });

  it("says what the backend refused and why, never that everything is backed up while a record is on this phone only", async () => {
    // The session as the start-up restored it.
    await initAuth();
    setUserFromSession({ user: { id: "u1", email: "amina@example.com", is_anonymous: false } } as never);
    const db = currentDb();
    await db.outbox.bulkAdd([
      { table: "sales", record_id: "s1", at: 1 },
      { table: "sales", record_id: "s2", at: 1 },
      { table: "payments", record_id: "p1", at: 1 },
    ]);
    await setMeta(REFUSALS_KEY, [
      refusal("sales", "s1", "not_allowed"),
      refusal("sales", "s2", "not_allowed"),
      refusal("expenses", "e1", "permission denied for table expenses"),
      refusal("products", "p9", "owner_only", true),
    ]);
    draw();
    const state = await screen.findByTestId("backup-state");
    await waitFor(() => expect(state.textContent).toBe("3 records could not be backed up"));
    const refused = within(screen.getByTestId("backup-refused"));
    expect(refused.getByRole("heading").textContent).toBe("Not backed up");
    expect(refused.getAllByRole("listitem").map((li) => li.textContent)).toEqual([
      "2 salesNeeds a right the owner has not given you.",
      "1 expensepermission denied for table expenses",
    ]);
    const undone = within(screen.getByTestId("backup-undone"));
    expect(undone.getAllByRole("listitem").map((li) => li.textContent)).toEqual(["1 productOnly the owner can do this."]);

    // The records land: what waits is counted without them, and the note of the undone change
    // stays until it is seen.
    await act(async () => {
      await setMeta(REFUSALS_KEY, [refusal("products", "p9", "owner_only", true)]);
      await db.outbox.bulkDelete((await db.outbox.toArray()).filter((r) => r.record_id !== "p1").map((r) => r.seq!));
    });
    await waitFor(() => expect(state.textContent).toBe("1 change waiting to be sent"));
    expect(screen.queryByTestId("backup-refused")).toBeNull();
    await act(async () => {
      await db.outbox.clear();
    });
    await waitFor(() => expect(state.textContent).toBe("Everything is backed up"));
    fireEvent.click(undone.getByRole("button", { name: "OK" }));
    await waitFor(() => expect(screen.queryByTestId("backup-undone")).toBeNull());
    expect(await getMeta(REFUSALS_KEY)).toBeUndefined();
  });
});
