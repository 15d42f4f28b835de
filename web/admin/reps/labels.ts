// The console's names for a shop's stage and the reasons a shop said no, in the portal's words.
import { ownValue } from "../../lib/own";
import { reasonKey } from "../../ui/rep/labels";
import { repText } from "../../ui/rep/copy";

export const stageLabel: Record<string, string> = { new: "New", visited: "Visited", demo: "Demo shown", signed_up: "Signed up", lost: "Not interested" };

/** A lost reason's name; "No reason given" for an empty one. */
export function reasonLabel(reason: string): string {
  if (!reason) return "No reason given";
  const key = ownValue(reasonKey, reason);
  return key ? repText("en", key) : reason;
}
