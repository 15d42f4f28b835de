// Links that open a message to someone outside the shop, ready to send.
import { normalizePhone, type CountryArg } from "./phone";

/** A WhatsApp click-to-chat link; without a number WhatsApp asks whom to send it to. */
export function whatsappLink(phone: string | null | undefined, text: string, country?: CountryArg): string {
  const digits = phone ? normalizePhone(phone, country) : null;
  return `https://wa.me/${digits ?? ""}?text=${encodeURIComponent(text)}`;
}

/** An SMS ready to send; without a number the phone's messages app asks whom to send it to. */
export function smsLink(phone: string | null | undefined, text: string, country?: CountryArg): string {
  const digits = phone ? normalizePhone(phone, country) : null;
  // "sms:+?body=…" is no address at all: messages apps refuse it rather than ask for one.
  return `sms:${digits ? `+${digits}` : ""}?body=${encodeURIComponent(text)}`;
}
