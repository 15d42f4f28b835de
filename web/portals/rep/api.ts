// The rep portal's data client: RPC functions on the rep session. An RPC error becomes the
// error's text; its HTTP status is kept so that an unanswered call is told from a refusal.
import { repSession } from "./session";
import type { MarkAnswer, RepHome, RepLeadInput, SaveAnswer, TrainingDraw, TrainingState } from "./types";

export class RepCallError extends Error {
  constructor(
    message: string,
    readonly status: number,
  ) {
    super(message);
  }
}

async function call<T>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  let answer;
  try {
    answer = await (await repSession()).rpc(name, args);
  } catch (e) {
    throw new RepCallError((e as Error)?.message || "fetch failed", 0);
  }
  if (answer.error) throw new RepCallError(answer.error.message || `Request failed: ${answer.status}`, answer.status ?? 0);
  return answer.data as T;
}

export const repApi = {
  home: () => call<RepHome | null>("rep_home"),
  inviteCheck: (token: string) => call<{ name: string; email: string } | null>("rep_invite_check", { p_token: token }),
  claimInvite: (token: string) => call<string>("rep_claim_invite", { p_token: token }),
  saveLead: (lead: RepLeadInput) => call<SaveAnswer>("rep_save_lead", { p: lead }),
  training: () => call<TrainingState | null>("rep_training_home"),
  drawQuiz: (module: string) => call<TrainingDraw>("rep_training_draw", { p_module: module }),
  submitQuiz: (module: string, answers: Record<string, string>) => call<MarkAnswer>("rep_training_submit", { p_module: module, p_answers: answers }),
};

const NETWORK = /failed to fetch|networkerror|load failed|network|timeout|fetch failed/i;

/** A failure whose text says the network was not there. */
export function isNetworkFailure(e: unknown): boolean {
  return NETWORK.test(String((e as Error)?.message ?? e));
}

/**
 * A failure that says nothing about the lead itself: no network, no answer (status 0), a
 * backend in trouble (5xx), too many requests, a timeout, or an expired session. Only other
 * answers are the backend refusing the lead.
 */
export function isUnanswered(e: unknown): boolean {
  if (isNetworkFailure(e)) return true;
  const status = e instanceof RepCallError ? e.status : 0;
  return status === 0 || status === 401 || status === 408 || status === 429 || status >= 500;
}
