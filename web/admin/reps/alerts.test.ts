import { describe, expect, it } from "vitest";
import type { ConsoleRep } from "./api";
import { nameList, repAlerts } from "./alerts";

const NOW = Date.parse("2026-12-16T12:00:00Z");
const daysAgo = (n: number) => new Date(NOW - n * 86_400_000).toISOString();

function rep(over: Partial<Omit<ConsoleRep, "totals">> & { totals?: Partial<ConsoleRep["totals"]> } = {}): ConsoleRep {
  const { totals, ...rest } = over;
  return {
    id: "r1", name: "Amina", phone: "", email: "", area: "", code: "AMI", status: "active", target_leads: null, target_signups: null,
    admin_note: "", has_account: true, invite_open: false, user_id: "u1", created_at: daysAgo(30), joined_at: daysAgo(30), last_seen_at: null,
    last_lead_at: daysAgo(1), month: { leads: 0, demos: 0, signups: 0, using: 0 }, overdue: 0, stale: 0,
    totals: { leads: 0, open: 0, lost: 0, signups: 0, using: 0, quiet: 0, unverified: 0, ...totals },
    training: {} as ConsoleRep["training"],
    ...rest,
  };
}

const texts = (reps: ConsoleRep[]) => repAlerts({ reps, shared_numbers: [], double_credits: [] }, NOW).map((a) => a.text);

describe("repAlerts", () => {
  it.each<[string, ConsoleRep, string[]]>([
    ["a rep with nothing to say", rep(), []],
    ["one quiet shop", rep({ totals: { quiet: 1 } }), ["Amina: 1 signed-up shop is not using the app. Worth a call to check they are real shops."]],
    ["two quiet shops", rep({ totals: { quiet: 2 } }), ["Amina: 2 signed-up shops are not using the app. Worth a call to check they are real shops."]],
    ["unconfirmed sign-ups", rep({ totals: { unverified: 3 } }), ["Amina: 3 shops marked as signed up that Tellimoro cannot find."]],
    ["late follow-ups", rep({ overdue: 1 }), ["Amina: 1 follow-up is late."]],
    ["quiet open shops", rep({ stale: 2 }), ["Amina: 2 open shops have gone quiet for two weeks."]],
    ["idle since the last shop", rep({ last_lead_at: daysAgo(9) }), ["Amina: no shops added or updated for 9 days."]],
    ["exactly 7 days idle is still fine", rep({ last_lead_at: daysAgo(7) }), []],
    ["idle since joining, with no shop yet", rep({ last_lead_at: null, joined_at: daysAgo(12) }), ["Amina: no shops added or updated for 12 days."]],
    ["a paused rep is not nudged, but quiet shops still show", rep({ status: "paused", last_lead_at: daysAgo(20), overdue: 4, stale: 1, totals: { quiet: 1 } }), ["Amina: 1 signed-up shop is not using the app. Worth a call to check they are real shops."]],
    ["a rep who left says nothing", rep({ status: "left", totals: { quiet: 5, unverified: 1 }, overdue: 2 }), []],
    ["invited 4 days ago, link open", rep({ status: "invited", created_at: daysAgo(4), has_account: false, invite_open: true, last_lead_at: null, joined_at: null }), ["Amina has not opened the invite link."]],
    ["invited, link expired", rep({ status: "invited", created_at: daysAgo(20), invite_open: false, last_lead_at: null, joined_at: null }), ["Amina has not opened the invite link, and it has expired."]],
    ["invited 2 days ago", rep({ status: "invited", created_at: daysAgo(2), invite_open: true, last_lead_at: null, joined_at: null }), []],
  ])("%s", (_, r, want) => {
    expect(texts([r])).toEqual(want);
  });

  it("puts serious alerts first and links each to its rep", () => {
    const alerts = repAlerts(
      {
        reps: [rep({ id: "a", name: "Amina", overdue: 1 }), rep({ id: "b", name: "Baraka", totals: { unverified: 1 } })],
        shared_numbers: [{ phone: "254711000001", shop: "Duka Bora", reps: [{ id: "b", name: "Baraka" }, { id: "a", name: "Amina" }, { id: "c", name: "Chebet" }] }],
        double_credits: [
          { business_id: "x", shop: "Mama Mboga", rep_id: "a", rep_name: "Amina", code: "AMANI1", kind: "partner", other: "Amani Beauty" },
          { business_id: "y", shop: "", rep_id: "b", rep_name: "Baraka", code: "DUKA22", kind: "shop", other: "Kibanda" },
        ],
      },
      NOW,
    );
    expect(alerts.map((a) => [a.serious, a.repId, a.text])).toEqual([
      [true, "b", "Baraka: 1 shop marked as signed up that Tellimoro cannot find."],
      [true, "a", "Mama Mboga: counted for Amina, but it also joined with the invite code AMANI1 of the partner Amani Beauty."],
      [true, "b", "Unnamed shop: counted for Baraka, but it also joined with the invite code DUKA22 of the shop Kibanda."],
      [false, "a", "Amina: 1 follow-up is late."],
      [false, "b", "Duka Bora: the same number is on the lists of Baraka, Amina and Chebet. The rep who added it first gets the sign-up."],
    ]);
  });

  it("joins names as a sentence does", () => {
    expect([[], ["A"], ["A", "B"], ["A", "B", "C"]].map(nameList)).toEqual(["", "A", "A and B", "A, B and C"]);
  });
});
