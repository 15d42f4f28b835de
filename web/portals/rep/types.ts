// The shapes the sales-rep portal exchanges with the backend.
export type LeadStage = "new" | "visited" | "demo" | "signed_up" | "lost";
export const leadStages: readonly LeadStage[] = ["new", "visited", "demo", "signed_up", "lost"];
export const openStages: readonly LeadStage[] = ["new", "visited", "demo"];
export const lostReasons = ["price", "paper", "other_app", "no_phone", "not_interested", "owner_away", "closed", "other"] as const;
export type LostReason = (typeof lostReasons)[number];

/** What the phone sends for one shop. */
export interface RepLeadInput {
  id: string;
  shop_name: string;
  owner_name: string;
  phone: string;
  area: string;
  industry: string;
  stage: LeadStage;
  lost_reason: string;
  notes: string;
  next_follow_up: string | null;
}

export interface RepLead extends RepLeadInput {
  verified: boolean;
  already_shop: boolean;
  business_id: string | null;
  created_at: string;
  last_activity_at: string;
  rep_id?: string;
  rep_name?: string;
  /** Set on a lead shown from the phone's queue. */
  waiting?: boolean;
}

export interface RepInfo {
  id: string;
  name: string;
  phone: string;
  email: string;
  area: string;
  code: string;
  status: "invited" | "active" | "paused" | "left";
  target_leads: number | null;
  target_signups: number | null;
}

export interface ConfirmedShop {
  name: string;
  signed_at: string;
  sales: number;
  state: "new" | "using" | "quiet";
}

export interface RepHome {
  rep: RepInfo;
  period: string;
  month: { leads: number; signups: number };
  targets: { leads: number; signups: number };
  leads: RepLead[];
  totals: { signups: number; using: number; unverified: number };
  shops: ConfirmedShop[];
  rules: { active_sales: number; active_days: number };
  leaderboard: { name: string; signups: number; using: number; me: boolean }[];
}

export interface SaveAnswer {
  verified: boolean;
  already_shop: boolean;
  duplicate: boolean;
}

export type Bilingual = { en: string; sw: string };

export interface TrainingQuestion {
  id: string;
  prompt: Bilingual;
  options: { id: string; text: Bilingual }[];
}

export interface TrainingModule {
  id: string;
  title: Bilingual;
  summary: Bilingual;
  minutes: number;
  lessons: { id: string; title: Bilingual; points: Bilingual[]; tip?: Bilingual; help?: string[] }[];
  questions: TrainingQuestion[];
}

export interface TrainingScore {
  attempts: number;
  best: number;
  passed: boolean;
}

export interface TrainingState {
  trained: boolean;
  required: boolean;
  pass_mark: number;
  passed_at: string | null;
  waived_at: string | null;
  modules_passed: number;
  modules_total: number;
  modules: Record<string, TrainingScore>;
  final: TrainingScore;
}

export interface MarkAnswer {
  passed: boolean;
  score: number;
  total: number;
  pass_mark: number;
  state: TrainingState;
  results: { id: string; right: boolean; chosen: string; correct: string; explain_en: string; explain_sw: string }[];
}

/** A try of a part's quiz or of the final exam, as the backend drew it: its questions' ids in order. */
export interface TrainingDraw {
  module: string;
  questions: string[];
}
