import { useT } from "../../lib/i18n/useT";
import { examplePhone, useCountry } from "../../lib/region";
import type { ContactField, TypedContact } from "../../lib/setup";
import { Field } from "../kit";

export interface OwnerContactFieldsProps {
  value: TypedContact;
  onChange: (next: TypedContact) => void;
  errors: readonly ContactField[] | readonly string[];
  /** A helper types the owner's details: the owner's wording, and no autocompletion of their own. */
  forHelper?: boolean;
}

/** The owner's name, WhatsApp number and optional e-mail. */
export function OwnerContactFields({ value, onChange, errors, forHelper = false }: OwnerContactFieldsProps) {
  const t = useT();
  const country = useCountry();
  const has = (field: ContactField) => (errors as readonly string[]).includes(field);
  const set = (field: keyof TypedContact) => (text: string) => onChange({ ...value, [field]: text });
  return (
    <>
      <Field
        label={forHelper ? t("ownerName") : t("yourName")}
        autoComplete={forHelper ? "off" : "name"}
        autoCapitalize="words"
        value={value.name}
        onChange={set("name")}
        error={has("name") ? t(forHelper ? "ownerNameRequiredHelper" : "ownerNameRequired") : undefined}
      />
      <Field
        label={forHelper ? t("ownerWhatsapp") : t("whatsappNumber")}
        type="tel"
        inputMode="tel"
        autoComplete={forHelper ? "off" : "tel"}
        placeholder={examplePhone(country)}
        value={value.whatsapp}
        onChange={set("whatsapp")}
        hint={t("whatsappHint", { example: examplePhone(country) })}
        error={has("whatsapp") ? t("whatsappRequired") : undefined}
      />
      <Field
        label={forHelper ? t("ownerEmail") : t("email")}
        type="email"
        inputMode="email"
        autoCapitalize="none"
        autoCorrect="off"
        spellCheck={false}
        autoComplete={forHelper ? "off" : "email"}
        optional
        value={value.email}
        onChange={set("email")}
        hint={t("ownerEmailHint")}
        error={has("email") ? t("emailInvalid") : undefined}
      />
    </>
  );
}
