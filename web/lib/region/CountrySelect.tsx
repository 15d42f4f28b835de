import { useId, useMemo } from "react";
import { useLanguage, useT } from "../i18n";
import { flagEmoji } from "./countries";
import { countryName, sortedCountries } from "./names";

export interface CountrySelectProps {
  value: string;
  onChange: (code: string) => void;
  hint?: string;
  disabled?: boolean;
  id?: string;
}

export function CountrySelect({ value, onChange, hint, disabled, id }: CountrySelectProps) {
  const t = useT();
  const language = useLanguage();
  const ownId = useId();
  const selectId = id ?? `country-${ownId}`;
  const hintId = `${selectId}-hint`;
  const options = useMemo(
    () =>
      sortedCountries(language).map((country) => ({
        code: country.code,
        label: `${flagEmoji(country.code)} ${countryName(country.code, language)} · ${country.currency}`,
      })),
    [language],
  );
  return (
    <div className="field">
      <label htmlFor={selectId}>{t("country")}</label>
      <select
        id={selectId}
        value={value}
        disabled={disabled}
        aria-describedby={hintId}
        onChange={(event) => onChange(event.target.value)}
      >
        {options.map((option) => (
          <option key={option.code} value={option.code}>
            {option.label}
          </option>
        ))}
      </select>
      <p id={hintId} className="hint">
        {hint ?? t("countryHint")}
      </p>
    </div>
  );
}
