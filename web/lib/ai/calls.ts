// The two server functions as the device calls them: `daftari` reads photos, `assistant` answers.
import { callServerFunction, preparePhoto, ServerCallError } from "../../data/remote";

export type PhotoReadKind = "expense" | "purchase" | "debts" | "products";

export interface DaftariAnswer {
  status: string;
  readable?: boolean;
  expense?: unknown;
  purchase?: unknown;
  rows?: unknown;
  left?: number;
}

/** A photo, prepared to be sent (at most 1,600 px, JPEG), read by the server as `kind`. */
export async function readPhoto(businessId: string, kind: PhotoReadKind, photo: Blob): Promise<DaftariAnswer> {
  const image = await preparePhoto(photo);
  const answer = await callServerFunction<DaftariAnswer>("daftari", { business_id: businessId, kind, image, media_type: "image/jpeg" });
  return answer && typeof answer === "object" ? answer : { status: "not_configured" };
}

/** The photo pages the shop has left today; null when the server does not say. */
export async function photoStatus(businessId: string): Promise<{ status: string; left: number | null }> {
  const answer = await callServerFunction<{ status?: unknown; left?: unknown }>("daftari", { action: "status", business_id: businessId });
  return { status: typeof answer?.status === "string" ? answer.status : "", left: typeof answer?.left === "number" ? answer.left : null };
}

export type AssistantAction = "help" | "voice" | "message";

/** An assistant's answer; any answer whose status is not "ok" fails as "not_configured". */
export async function callAssistant<T extends object>(action: AssistantAction, businessId: string, request: Record<string, unknown>): Promise<T & { left?: number }> {
  const answer = await callServerFunction<(T & { status?: unknown; left?: number }) | null>("assistant", { ...request, action, business_id: businessId });
  if (!answer || typeof answer !== "object" || answer.status !== "ok") throw new ServerCallError("not_configured");
  return answer;
}
