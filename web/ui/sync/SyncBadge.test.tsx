// @vitest-environment happy-dom
import { act, cleanup, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { MemoryRouter } from "react-router";
import { HAD_ACCOUNT_KEY, initAuth } from "../../data/account";
import { resetAccountForTests, setUserFromSession } from "../../data/account/session";
import { currentDb, setMeta } from "../../data/db";
import { dismissUndone, REFUSALS_KEY } from "../../data/refusals";
import { resetLiveQueriesForTests } from "../../data/live";
import { clockStatus, resetSyncStatusForTests, setClockOffset, setSyncStatus } from "../../data/scheduler/status";
import { resetDataForTests } from "../../data/testing/reset";
import { SyncBadge } from "./SyncBadge";

function setOnline(online: boolean) {
  Object.defineProperty(navigator, "onLine", { configurable: true, get: () => online });
}

function signIn(anonymous = false) {
  setUserFromSession({ user: { id: "u1", email: anonymous ? "" : "mama@duka.co.ke", is_anonymous: anonymous } } as never);
}

function show() {
  return render(
    <MemoryRouter>
      <SyncBadge />
    </MemoryRouter>,
  );
}

beforeEach(async () => {
  await resetDataForTests();
  resetLiveQueriesForTests();
  localStorage.clear();
  resetAccountForTests();
  resetSyncStatusForTests();
  setOnline(true);
});

afterEach(cleanup);

describe("SyncBadge", () => {
  it("shows nothing without an account, an anonymous user included", () => {
    expect(show().container.innerHTML).toBe("");
    signIn(true);
    cleanup();
    expect(show().container.innerHTML).toBe("");
  });

  it("asks to sign in again on a device that lost its account, once the session is restored", async () => {
    localStorage.setItem(HAD_ACCOUNT_KEY, "1");
    show();
    expect(screen.queryByRole("link")).toBeNull();
    await act(() => initAuth());
    expect(screen.getByRole("link", { name: "You were signed out. Sign in again to back up and see your team's sales." }).getAttribute("href")).toBe("/more/account");
  });

  it("links to the account page with the state of the backup", async () => {
    signIn();
    show();
    await waitFor(() => expect(screen.getByRole("link", { name: "Everything is backed up" })).toBeTruthy());
    await act(async () => {
      await currentDb().outbox.bulkAdd([
        { table: "sales", record_id: "s1", at: 1 },
        { table: "sales", record_id: "s2", at: 1 },
      ]);
    });
    await waitFor(() => expect(screen.getByRole("link", { name: "2 changes waiting to be sent" })).toBeTruthy());
    act(() => setSyncStatus("error", "permission denied"));
    const failed = screen.getByRole("link", { name: "Backup failed" });
    expect(failed.getAttribute("href")).toBe("/more/account");
  });

  it("tells records on this phone only apart from changes waiting, and changes not accepted until they are seen", async () => {
    signIn();
    const db = currentDb();
    await db.outbox.bulkAdd([
      { table: "sales", record_id: "s1", at: 1 },
      { table: "sales", record_id: "s2", at: 1 },
    ]);
    await setMeta(REFUSALS_KEY, [{ table: "sales", id: "s1", message: "not_allowed", at: 1 }]);
    show();
    const badge = await screen.findByRole("link", { name: "1 record could not be backed up" });
    expect(badge.className).toContain("tone-bad");
    await act(async () => {
      await setMeta(REFUSALS_KEY, [{ table: "sales", id: "s1", message: "owner_only", at: 1, undone: true }]);
    });
    await waitFor(() => expect(screen.getByRole("link", { name: "2 changes waiting to be sent" })).toBeTruthy());
    await act(async () => {
      await db.outbox.clear();
    });
    await waitFor(() => expect(screen.getByRole("link", { name: "1 change was not accepted" }).className).toContain("tone-warn"));
    await act(() => dismissUndone());
    await waitFor(() => expect(screen.getByRole("link", { name: "Everything is backed up" })).toBeTruthy());
  });

  it("says nothing of the backup until the changes waiting are counted", async () => {
    await currentDb().outbox.add({ table: "sales", record_id: "s1", at: 1 });
    signIn();
    show();
    // Drawn before the count is read: "Everything is backed up" would be wrong.
    expect(screen.queryByRole("link")).toBeNull();
    await waitFor(() => expect(screen.getByRole("link", { name: "1 change waiting to be sent" })).toBeTruthy());
  });

  it("tells a device whose clock is far off the backend's, below a failed backup", async () => {
    signIn();
    show();
    await waitFor(() => expect(screen.getByRole("link", { name: "Everything is backed up" })).toBeTruthy());
    // The backend's clock minus this device's: a year behind it, then a minute, then 10 minutes ahead.
    act(() => setClockOffset(-365 * 86_400_000));
    expect(clockStatus()).toBe("ahead");
    expect(screen.getByRole("link", { name: /^The date and time on this device are ahead\./ }).getAttribute("href")).toBe("/more/account");
    act(() => setClockOffset(60_000));
    expect(screen.getByRole("link", { name: "Everything is backed up" })).toBeTruthy();
    act(() => setClockOffset(600_000));
    expect(screen.getByRole("link", { name: /^The date and time on this device are behind\./ })).toBeTruthy();
    // Nothing measured leaves what was known.
    act(() => setClockOffset(null));
    expect(clockStatus()).toBe("behind");
    act(() => setSyncStatus("error", "not_owner"));
    expect(screen.getByRole("link", { name: "Backup failed" })).toBeTruthy();
  });

  it("says there is no network instead, while offline", () => {
    signIn();
    setOnline(false);
    show();
    expect(screen.getByText("No network")).toBeTruthy();
    expect(screen.queryByRole("link")).toBeNull();
  });
});
