// @vitest-environment happy-dom
// The rep's Today while the training state is not known: selling stays locked (no code, link,
// QR or Add shop) until the training call has answered, with a way to ask again; an answer of
// nothing, or a state that says the rep may sell, opens it.
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { repApi, RepCallError } from "../../portals/rep/api";
import type { RepHome, TrainingState } from "../../portals/rep/types";
import { repText, type RepT } from "./copy";
import { RepHomeView } from "./RepHomeView";
import { forgetRepData } from "./use-rep-data";

const t: RepT = (key, vars) => repText("en", key, vars);

const home: RepHome = {
  rep: { id: "r1", name: "Amina Otieno", phone: "", email: "amina@example.co.ke", area: "Kisumu", code: "AMINA1", status: "active", target_leads: null, target_signups: null },
  period: "2026-05",
  month: { leads: 0, signups: 0 },
  targets: { leads: 40, signups: 10 },
  leads: [],
  totals: { signups: 0, using: 0, unverified: 0 },
  shops: [],
  rules: { active_sales: 10, active_days: 14 },
  leaderboard: [],
};

const state = (over: Partial<TrainingState>): TrainingState => ({
  trained: false, required: true, pass_mark: 80, passed_at: null, waived_at: null, modules_passed: 0, modules_total: 8, modules: {},
  final: { attempts: 0, best: 0, passed: false }, ...over,
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  forgetRepData();
});

const addShop = () => screen.getByRole("button", { name: "Add a shop" }) as HTMLButtonElement;

describe("the rep's Today", () => {
  it("keeps selling locked while the training call fails, and opens it once the call answers", async () => {
    vi.spyOn(repApi, "home").mockResolvedValue(home);
    const training = vi.spyOn(repApi, "training").mockRejectedValue(new RepCallError("Failed to fetch", 0));
    render(<RepHomeView t={t} lang="en" email="amina@example.co.ke" />);

    await screen.findByText("Your training could not be checked");
    expect(screen.queryByText("Add a shop")).toBeNull();
    expect(screen.queryByText("Your code: AMINA1")).toBeNull();
    expect(screen.queryByRole("button", { name: "Show QR code" })).toBeNull();
    // Shops: its Add shop stays off too.
    fireEvent.click(screen.getByRole("button", { name: "Shops" }));
    expect(addShop().disabled).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Today" }));

    training.mockResolvedValue(state({ trained: true, passed_at: "2026-05-02T09:00:00Z" }));
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect((await screen.findByRole("button", { name: "Add a shop" })) as HTMLButtonElement).toHaveProperty("disabled", false);
    expect(screen.getByText("Your code: AMINA1")).toBeTruthy();
    expect(screen.queryByText("Your training could not be checked")).toBeNull();
  });

  it.each([
    ["an answer of nothing", null, false],
    ["training switched off", state({ required: false }), false],
    ["training required and not passed", state({}), true],
  ])("after %s, locked: %s", async (_what, answer, locked) => {
    vi.spyOn(repApi, "home").mockResolvedValue(home);
    vi.spyOn(repApi, "training").mockResolvedValue(answer);
    render(<RepHomeView t={t} lang="en" email="amina@example.co.ke" />);
    if (locked) {
      // The first tab is the course; Today says why selling waits.
      fireEvent.click(await screen.findByRole("button", { name: "Today" }));
      await screen.findByText("Finish your training to start selling");
      expect(screen.queryByText("Add a shop")).toBeNull();
    } else {
      expect(((await screen.findByRole("button", { name: "Add a shop" })) as HTMLButtonElement).disabled).toBe(false);
    }
  });
});
