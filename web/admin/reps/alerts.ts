// What on the sales team is worth a look, worked out from the team overview. Serious alerts
// (shops that may not be real, counted twice or not found) come before the ones that ask for
// a nudge.
import type { ConsoleRep, TeamOverview } from "./api";

export interface RepAlert {
  serious: boolean;
  text: string;
  /** The rep the alert opens. */
  repId: string;
}

const DAY = 86_400_000;

const plural = (n: number, one: string, many: string) => (n === 1 ? one : many);

/** "A", "A and B", "A, B and C". */
export function nameList(names: string[]): string {
  return names.length <= 1 ? (names[0] ?? "") : `${names.slice(0, -1).join(", ")} and ${names[names.length - 1]}`;
}

// The warnings that also stand under a rep's all-time figures, without the rep's name.
export const quietText = (n: number) => `${n} signed-up ${plural(n, "shop is", "shops are")} not using the app. Worth a call to check they are real shops.`;
export const unverifiedText = (n: number) => `${n} ${plural(n, "shop", "shops")} marked as signed up that Tellimoro cannot find.`;
export const lateText = (n: number) => `${n} ${plural(n, "follow-up is", "follow-ups are")} late.`;
export const staleText = (n: number) => `${n} open ${plural(n, "shop has", "shops have")} gone quiet for two weeks.`;

const wholeDays = (since: string, now: number) => Math.floor((now - Date.parse(since)) / DAY);

function repAlertsOf(r: ConsoleRep, now: number): RepAlert[] {
  const out: RepAlert[] = [];
  const add = (serious: boolean, text: string) => out.push({ serious, text, repId: r.id });
  if (r.status === "left") return out;
  if (r.totals.quiet > 0) add(true, `${r.name}: ${quietText(r.totals.quiet)}`);
  if (r.totals.unverified > 0) add(true, `${r.name}: ${unverifiedText(r.totals.unverified)}`);
  if (r.status === "active") {
    const since = r.last_lead_at ?? r.joined_at ?? r.created_at;
    const idle = wholeDays(since, now);
    if (idle > 7) add(false, `${r.name}: no shops added or updated for ${idle} days.`);
    if (r.overdue > 0) add(false, `${r.name}: ${lateText(r.overdue)}`);
    if (r.stale > 0) add(false, `${r.name}: ${staleText(r.stale)}`);
  }
  if (r.status === "invited" && now - Date.parse(r.created_at) > 3 * DAY) {
    add(false, `${r.name} has not opened the invite link${r.invite_open ? "" : ", and it has expired"}.`);
  }
  return out;
}

export function repAlerts(team: Pick<TeamOverview, "reps" | "shared_numbers" | "double_credits">, now = Date.now()): RepAlert[] {
  const all: RepAlert[] = team.reps.flatMap((r) => repAlertsOf(r, now));
  for (const d of team.double_credits ?? []) {
    const holder = d.kind === "partner" ? `the partner ${d.other}` : d.other ? `the shop ${d.other}` : "another shop";
    all.push({ serious: true, repId: d.rep_id, text: `${d.shop || "Unnamed shop"}: counted for ${d.rep_name}, but it also joined with the invite code ${d.code} of ${holder}.` });
  }
  for (const s of team.shared_numbers ?? []) {
    if (s.reps.length < 2) continue;
    all.push({
      serious: false,
      repId: s.reps[0].id,
      text: `${s.shop}: the same number is on the lists of ${nameList(s.reps.map((r) => r.name))}. The rep who added it first gets the sign-up.`,
    });
  }
  // Serious first; otherwise in the order found (sort is stable).
  return all.sort((a, b) => Number(b.serious) - Number(a.serious));
}
