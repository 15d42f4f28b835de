// Whether an assistant tool can be used now: its feature key, an account (the anonymous backend
// user does not count, as the server's allowance belongs to a shop with an account), the network.
import { useAccount } from "../../data/account/session";
import { useOnline } from "../../data/live";
import { useFeature, type FeatureKey } from "../../data/remote-config";

export type AiFeature = Extract<FeatureKey, "photo_bills" | "daftari_import" | "ai_help" | "ai_voice" | "ai_messages">;
export type AiAvailability = "off" | "no-account" | "offline" | "ready";

export function aiAvailability(featureOn: boolean, signedIn: boolean, online: boolean): AiAvailability {
  if (!featureOn) return "off";
  if (!signedIn) return "no-account";
  return online ? "ready" : "offline";
}

export function useAiAvailability(feature: AiFeature): AiAvailability {
  return aiAvailability(useFeature(feature), useAccount() != null, useOnline());
}
