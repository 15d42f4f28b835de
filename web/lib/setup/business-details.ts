// The business details form after set-up: the shop's identity, contacts, country and currency,
// tax number and VAT, parts of the app and extra customer fields.
import { updateBusiness, type Business } from "../../data/business";
import { countryOf } from "../region/countries";
import { formatPhone, localPhone } from "../region/phone";
import { checkOwnerContact, type CheckedContact, type ContactField, type TypedContact } from "./contact";

export interface CustomerFieldDraft {
  id: string;
  label: string;
}

export interface BusinessDetailsForm {
  name: string;
  phone: string;
  address: string;
  receiptFooter: string;
  contact: TypedContact;
  country: string;
  taxNumber: string;
  vatEnabled: boolean;
  /** The rate as typed. */
  vatRate: string;
  modules: Record<string, boolean>;
  customerFields: CustomerFieldDraft[];
}

export type DetailsField = "businessName" | ContactField | "vatRate";

/** A VAT rate is a share of the price: above 100 % it is a typing slip, not a rate. */
export const MAX_VAT_RATE = 100;

export function detailsForm(business: Business, fallbackCountry: string): BusinessDetailsForm {
  const country = business.settings?.country || fallbackCountry;
  const owner = business.settings?.owner;
  return {
    name: business.name ?? "",
    phone: formatPhone(business.phone, country),
    address: business.address ?? "",
    receiptFooter: business.receipt_footer ?? "",
    contact: {
      name: owner?.name ?? "",
      whatsapp: owner?.whatsapp ? localPhone(owner.whatsapp, country) : "",
      email: owner?.email ?? "",
    },
    country,
    taxNumber: business.kra_pin ?? "",
    vatEnabled: !!business.vat_enabled,
    vatRate: String(business.vat_rate ?? 0),
    modules: { ...(business.modules ?? {}) },
    customerFields: (business.customer_fields ?? []).map((f) => ({ id: f.id, label: f.label })),
  };
}

/**
 * The typed VAT rate: commas and blanks are dropped and an empty field is 0. A negative or
 * unreadable text keeps the stored rate; a rate above 100 is "too high" (the field is marked).
 */
export function readVatRate(text: string, stored: number): number | "too high" {
  const cleaned = text.replace(/[,\s]/g, "");
  if (cleaned === "") return 0;
  const n = /^\d*\.?\d*$/.test(cleaned) ? Number(cleaned) : NaN;
  if (!Number.isFinite(n) || n < 0) return Number.isFinite(stored) && stored >= 0 && stored <= MAX_VAT_RATE ? stored : 0;
  if (n > MAX_VAT_RATE) return "too high";
  return n;
}

export interface DetailsCheck {
  errors: DetailsField[];
  contact: CheckedContact;
  vatRate: number;
}

/** The fields to fix, in the order of the form. */
export function checkDetails(form: BusinessDetailsForm, storedRate: number): DetailsCheck {
  const { contact, errors: contactErrors } = checkOwnerContact(form.contact, form.country);
  const errors: DetailsField[] = [];
  if (!form.name.trim()) errors.push("businessName");
  errors.push(...contactErrors);
  const rate = readVatRate(form.vatRate, storedRate);
  if (rate === "too high") errors.push("vatRate");
  return { errors, contact, vatRate: rate === "too high" ? storedRate : rate };
}

/** Saves a form that passed `checkDetails`; the other settings stay as they stand. */
export async function saveDetails(form: BusinessDetailsForm, checked: DetailsCheck): Promise<Business> {
  if (checked.errors.length) throw new Error("The business details are not complete");
  const country = countryOf(form.country);
  return updateBusiness((cur) => ({
    name: form.name.trim(),
    phone: form.phone.trim(),
    address: form.address.trim(),
    receipt_footer: form.receiptFooter.trim(),
    kra_pin: form.taxNumber.trim().toUpperCase(),
    vat_enabled: form.vatEnabled,
    vat_rate: checked.vatRate,
    modules: { ...form.modules },
    settings: { ...(cur.settings ?? {}), country: country.code, owner: checked.contact },
    // Amounts are kept as they are: only the money they are shown in changes.
    currency: country.currency,
    customer_fields: form.customerFields.map((f) => ({ id: f.id, label: f.label.trim() })).filter((f) => f.label !== ""),
  }));
}
