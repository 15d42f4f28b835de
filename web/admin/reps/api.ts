// The console's sales-team functions.
import { adminRpc } from "../api";
import type { RepLead, TrainingState } from "../../portals/rep/types";

export interface ConsoleRep {
  id: string;
  name: string;
  phone: string;
  email: string;
  area: string;
  code: string;
  status: "invited" | "active" | "paused" | "left";
  target_leads: number | null;
  target_signups: number | null;
  admin_note: string;
  has_account: boolean;
  invite_open: boolean;
  user_id: string | null;
  created_at: string;
  joined_at: string | null;
  last_seen_at: string | null;
  last_lead_at: string | null;
  month: { leads: number; demos: number; signups: number; using: number };
  totals: { leads: number; open: number; lost: number; signups: number; using: number; quiet: number; unverified: number };
  overdue: number;
  stale: number;
  training: TrainingState;
}

/** A number on more than one rep's list; `reps` in the order they saved it. */
export interface SharedNumber {
  phone: string;
  shop: string;
  reps: { id: string; name: string }[];
}

/** A shop counted for a rep that also joined with a partner's or another shop's invite code. */
export interface DoubleCredit {
  business_id: string;
  shop: string;
  rep_id: string;
  rep_name: string;
  code: string;
  kind: "partner" | "shop";
  other: string;
}

export interface TeamOverview {
  period: string;
  settings: RepSettings;
  reps: ConsoleRep[];
  shared_numbers: SharedNumber[];
  double_credits: DoubleCredit[];
}

export const leadFilters = ["all", "open", "overdue", "stale", "unverified", "verified", "lost"] as const;
export type LeadFilter = (typeof leadFilters)[number];

export interface RepSettings {
  rep_target_leads: number;
  rep_target_signups: number;
  rep_active_sales: number;
  rep_active_days: number;
  rep_training_on: boolean;
  rep_training_pass: number;
}

export interface RepDetail extends ConsoleRep {
  shops: { business_id: string; name: string | null; signed_at: string; how: "code" | "phone" | "admin"; sales: number }[];
  lost_reasons: Record<string, number>;
  attempts: { created_at: string; module: string; score: number; total: number; passed: boolean }[];
  waived_by: string | null;
  months: ({ period: string } & ConsoleRep["month"])[];
}

export type RepValues = Partial<Pick<ConsoleRep, "name" | "phone" | "email" | "area" | "code" | "target_leads" | "target_signups" | "admin_note" | "status">>;

export const repsApi = {
  reps: (period: string) => adminRpc<TeamOverview>("admin_reps_overview", { p_period: period }),
  rep: (id: string, period: string) => adminRpc<RepDetail | null>("admin_get_rep", { p_rep: id, p_period: period }),
  repLeads: (rep: string | null, filter: LeadFilter, search: string, limit: number, offset: number) =>
    adminRpc<{ rows: RepLead[]; total: number }>("admin_list_rep_leads", { p_rep: rep, p_stage: filter, p_search: search, p_limit: limit, p_offset: offset }),
  moveRepLead: (lead: string, rep: string) => adminRpc<void>("admin_move_rep_lead", { p_lead: lead, p_rep: rep }),
  saveRep: (id: string | null, values: RepValues) => adminRpc<{ id: string; invite_token?: string }>("admin_save_rep", { p_id: id, p: values }),
  repInvite: (rep: string, reset: boolean) => adminRpc<{ invite_token: string }>("admin_rep_invite", { p_rep: rep, p_reset: reset }),
  saveRepSettings: (values: Partial<RepSettings>) => adminRpc<void>("admin_save_rep_settings", { p: values }),
  setRepSignup: (business: string, rep: string | null) => adminRpc<void>("admin_set_rep_signup", { p_business: business, p_rep: rep }),
  waiveRepTraining: (rep: string, on: boolean) => adminRpc<void>("admin_rep_training_waive", { p_rep: rep, p_on: on }),
  saveRepTrainingSettings: (values: Pick<RepSettings, "rep_training_on" | "rep_training_pass">) => adminRpc<void>("admin_save_rep_training_settings", { p: values }),
};

/** The training badge of the team table and the rep page. */
export function trainingBadge(state: TrainingState | null | undefined): string {
  if (!state) return "—";
  if (!state.required) return "Not required";
  if (state.passed_at) return "Passed";
  if (state.waived_at) return "Unlocked by admin";
  const tried = Object.values(state.modules).some((m) => m.attempts > 0) || state.final.attempts > 0;
  return tried ? `${state.modules_passed}/${state.modules_total} parts` : "Not started";
}

export const statusLabel: Record<ConsoleRep["status"], string> = { invited: "Invited", active: "Active", paused: "Paused", left: "Left" };

/** `<site origin>/rep?invite=<token>`, the page's origin when no site address is set. */
export function repInviteLink(token: string, origin = typeof window === "undefined" ? "" : window.location.origin): string {
  return `${origin.replace(/\/+$/, "")}/rep?invite=${encodeURIComponent(token)}`;
}
