// The message a failed server call of a photo reader or an assistant shows.
import { ServerCallError } from "../../data/remote";

export type AiKind = "photo" | "text";

/** The key of the message for a failure: a `ServerCallError`, or anything else thrown. */
export function aiErrorKey(failure: unknown, kind: AiKind): string {
  const code = failure instanceof ServerCallError ? failure.code : failure instanceof Error ? failure.message : "";
  switch (code) {
    case "limit":
      return kind === "photo" ? "aiLimitPhoto" : "aiLimitDay";
    case "daily_limit":
      return "impLimit";
    case "busy":
      return "aiBusy";
    case "needs_account":
    case "not_signed_in":
      return "aiNeedsAccount";
    case "network":
      return "aiNeedsNetwork";
    case "not_ready":
    case "not_configured":
      return "aiNotOn";
    default:
      return kind === "photo" ? "impFailed" : "aiFailed";
  }
}
