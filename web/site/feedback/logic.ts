// The feedback page's message: its subject, its body and what the page knows of where it was
// opened from. The page only composes it; the visitor's own mail or WhatsApp sends it.
export type FeedbackKind = "problem" | "idea" | "question";

export const feedbackKinds: { id: FeedbackKind; en: string; sw: string }[] = [
  { id: "problem", en: "Something is wrong", sw: "Kuna tatizo" },
  { id: "idea", en: "An idea", sw: "Wazo" },
  { id: "question", en: "A question", sw: "Swali" },
];

export interface FeedbackContext {
  from: "app" | "website";
  version: string;
  device: string;
}

export const websiteContext: FeedbackContext = { from: "website", version: "", device: "" };

export function feedbackContext(search: string, userAgent: string): FeedbackContext {
  const params = new URLSearchParams(search);
  return {
    from: params.get("from") === "app" ? "app" : "website",
    version: (params.get("v") ?? "").slice(0, 60),
    device: userAgent.slice(0, 240),
  };
}

const kindName = (kind: string) => feedbackKinds.find((k) => k.id === kind)?.en;

export function feedbackSubject(kind: string, message: string): string {
  const words = message.trim().split(/\s+/).filter(Boolean);
  let subject = `Tellimoro feedback: ${kindName(kind) ?? "Feedback"}`;
  if (words.length) subject += ` - ${words.slice(0, 8).join(" ")}`;
  return subject.length > 110 ? `${subject.slice(0, 107)}...` : subject;
}

export interface FeedbackFields {
  kind: string;
  message: string;
  name: string;
  contact: string;
}

export function feedbackBody(fields: FeedbackFields, context: FeedbackContext): string {
  const lines = [fields.message.trim(), "", "----", `Kind: ${kindName(fields.kind) ?? "Feedback"}`];
  if (fields.name.trim()) lines.push(`Name: ${fields.name.trim()}`);
  if (fields.contact.trim()) lines.push(`Phone or WhatsApp: ${fields.contact.trim()}`);
  lines.push(`Sent from: ${context.from}`);
  if (context.version) lines.push(`App version: ${context.version}`);
  if (context.device) lines.push(`Phone and browser: ${context.device}`);
  return lines.join("\n");
}

export function feedbackMailto(address: string, subject: string, body: string): string {
  return `mailto:${address}?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(body)}`;
}
