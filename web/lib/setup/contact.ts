// The owner's contact as typed on the set-up, owner-contact and business screens, and its check.
import { normalizePhone, type CountryArg } from "../region/phone";

/** What the three contact fields hold while typed (the number and e-mail as raw text). */
export interface TypedContact {
  name: string;
  whatsapp: string;
  email: string;
}

/** The contact as stored in the business settings: the number as digits with the dialling code. */
export interface CheckedContact {
  name: string;
  whatsapp: string;
  email: string;
}

export type ContactField = "name" | "whatsapp" | "email";

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export function emptyContact(): TypedContact {
  return { name: "", whatsapp: "", email: "" };
}

/** Cleans the typed contact; the errors name the fields to fix, in the order of the fields. */
export function checkOwnerContact(typed: TypedContact, country?: CountryArg): { contact: CheckedContact; errors: ContactField[] } {
  const contact: CheckedContact = {
    name: (typed.name ?? "").trim(),
    whatsapp: normalizePhone(typed.whatsapp, country) ?? "",
    email: (typed.email ?? "").trim().toLowerCase(),
  };
  const errors: ContactField[] = [];
  if (!contact.name) errors.push("name");
  if (!contact.whatsapp) errors.push("whatsapp");
  if (contact.email && !EMAIL.test(contact.email)) errors.push("email");
  return { contact, errors };
}

interface WithOwner {
  settings?: { owner?: { name?: unknown; whatsapp?: unknown } | null } | null;
}

const blank = (v: unknown) => typeof v !== "string" || v.trim() === "";

/** Whether the owner still has to give their name or WhatsApp number. */
export function needsOwnerContact(business: WithOwner | null | undefined): boolean {
  const owner = business?.settings?.owner;
  return !owner || blank(owner.name) || blank(owner.whatsapp);
}

/** Focuses the first input of the page marked invalid, once the marks have been drawn. */
export function focusFirstError(): void {
  const raf = (globalThis as { requestAnimationFrame?: (cb: () => void) => number }).requestAnimationFrame;
  const run = () => {
    const doc = (globalThis as { document?: Document }).document;
    const first = doc?.querySelector<HTMLElement>('[aria-invalid="true"]');
    first?.focus();
  };
  if (raf) raf(run);
  else setTimeout(run, 0);
}
