// The new business form of the first run: which fields it shows, its check, and the request
// it hands to createBusiness.
import type { SetupRequest } from "../../data/business";
import { checkOwnerContact, type CheckedContact, type ContactField, type TypedContact } from "./contact";
import { isPlausibleCode } from "./codes";

export const MIN_SETUP_PASSWORD = 8;

export interface BusinessForm {
  industry: string | null;
  country: string;
  name: string;
  /** The helper's own name, on the helper's path. */
  helperName: string;
  contact: TypedContact;
  password: string;
  phone: string;
  code: string;
  /** The module switches; used only for the custom kind. */
  modules: Record<string, boolean>;
}

export type FormField = ContactField | "businessName" | "helperName" | "code" | "password";

export interface FormSituation {
  byHelper: boolean;
  signedIn: boolean;
  online: boolean;
}

/** What stands under the contact fields instead of, or as, the password field. */
export type PasswordPart = "password" | "offline" | "helperNoPassword" | null;

export function passwordPart(emailTyped: string, s: FormSituation): PasswordPart {
  if (!emailTyped.trim()) return null;
  if (s.byHelper) return "helperNoPassword";
  if (s.signedIn) return null;
  return s.online ? "password" : "offline";
}

export interface FormCheck {
  contact: CheckedContact;
  /** The fields to mark, in the order of the form's checks. */
  errors: FormField[];
}

/**
 * The submit's checks: the contact, the business name, the helper's name, the code (blocked
 * when implausible or known not to exist) and the password when its field is shown.
 */
export function checkBusinessForm(form: BusinessForm, s: FormSituation & { codeNotFound: boolean }): FormCheck {
  const { contact, errors: contactErrors } = checkOwnerContact(form.contact, form.country);
  const errors: FormField[] = [...contactErrors];
  if (!form.name.trim()) errors.push("businessName");
  if (s.byHelper && !form.helperName.trim()) errors.push("helperName");
  if (form.code.trim() && (!isPlausibleCode(form.code) || s.codeNotFound)) errors.push("code");
  if (passwordPart(form.contact.email, s) === "password" && form.password.length < MIN_SETUP_PASSWORD) errors.push("password");
  return { contact, errors };
}

export function setupRequest(form: BusinessForm, contact: CheckedContact, opts: { byHelper: boolean; language: string }): SetupRequest {
  const req: SetupRequest = {
    name: form.name.trim(),
    phone: form.phone,
    industry: form.industry ?? "custom",
    language: opts.language === "sw" ? "sw" : "en",
    owner: contact,
    country: form.country,
  };
  if (form.industry === "custom") req.modules = { ...form.modules };
  if (opts.byHelper) req.helperName = form.helperName.trim();
  return req;
}

/** Where the form's own back button leads once it leaves the form. */
export function backFromNew(signedIn: boolean, byHelper: boolean): "join" | "helper" | "who" {
  if (signedIn) return "join";
  return byHelper ? "helper" : "who";
}

/**
 * The message key of a failed join, or null when the backend's own text is to be shown
 * (only on an account's join step; the helper's path always answers with its own words).
 */
export function joinFailureKey(message: string, helperPath: boolean): "inviteInvalid" | "inviteNameTaken" | "helperJoinAlready" | "helperJoinFailed" | null {
  if (message.includes("invalid_code")) return "inviteInvalid";
  if (message.includes("name_taken")) return "inviteNameTaken";
  if (helperPath) return message.includes("already_member") ? "helperJoinAlready" : "helperJoinFailed";
  return null;
}
