import { Check } from "lucide-react";
import { useId, type KeyboardEvent } from "react";
import { translate, useLanguage, useT } from "../i18n";
import { industryIcons } from "./icons";
import {
  industryIds,
  industryPreset,
  industryPresets,
  industryText,
  moduleIds,
  type IndustryId,
  type ModuleId,
  type Modules,
} from "./presets";
import "./industries.css";

const moduleLabelKey = (module: ModuleId) => `module${module[0].toUpperCase()}${module.slice(1)}`;

export interface IndustryPickerProps {
  value: string | null | undefined;
  onChange: (id: IndustryId) => void;
}

/** One button per business kind, as a radio group. */
export function IndustryPicker({ value, onChange }: IndustryPickerProps) {
  const t = useT();
  const language = useLanguage();
  const labelId = useId();
  const selected = industryIds.find((id) => id === value);

  // Arrow keys move the choice, as in any radio group.
  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>, index: number) => {
    const step = event.key === "ArrowDown" || event.key === "ArrowRight" ? 1 : event.key === "ArrowUp" || event.key === "ArrowLeft" ? -1 : 0;
    if (!step) return;
    event.preventDefault();
    const next = industryIds[(index + step + industryIds.length) % industryIds.length];
    onChange(next);
    const group = event.currentTarget.parentElement;
    (group?.querySelector(`[data-industry="${next}"]`) as HTMLButtonElement | null)?.focus();
  };

  return (
    <div className="industry-picker">
      <p id={labelId} className="label">
        {t("businessType")}
      </p>
      <div role="radiogroup" aria-labelledby={labelId} className="industry-list">
        {industryPresets.map((preset, index) => {
          const Icon = industryIcons[preset.id];
          const checked = preset.id === selected;
          const focusable = checked || (!selected && index === 0);
          return (
            <button
              key={preset.id}
              type="button"
              role="radio"
              aria-checked={checked}
              tabIndex={focusable ? 0 : -1}
              data-industry={preset.id}
              className={checked ? "industry selected" : "industry"}
              onClick={() => onChange(preset.id)}
              onKeyDown={(event) => onKeyDown(event, index)}
            >
              <Icon aria-hidden="true" />
              <span className="industry-text">
                <span className="industry-name">{industryText(preset.name, language)}</span>
                <span className="industry-examples">{industryText(preset.examples, language)}</span>
              </span>
              {checked && <Check aria-hidden="true" className="industry-check" />}
            </button>
          );
        })}
      </div>
    </div>
  );
}

export interface ModuleSwitchesProps {
  modules: Partial<Modules> | null | undefined;
  industry: string | null | undefined;
  onChange: (modules: Partial<Modules>) => void;
  disabled?: boolean;
}

/** One switch per module; unset switches show the kind's default. */
export function ModuleSwitches({ modules, industry, onChange, disabled }: ModuleSwitchesProps) {
  const t = useT();
  const preset = industryPreset(industry);
  const baseId = useId();
  return (
    <ul className="module-switches">
      {moduleIds.map((module) => {
        const own = modules?.[module];
        const on = own === true || own === false ? own : preset.modules[module];
        const key = moduleLabelKey(module);
        const id = `${baseId}-${module}`;
        return (
          <li key={module} className="module-switch">
            <span className="module-text">
              <label htmlFor={id}>{t(key)}</label>
              <span id={`${id}-hint`} className="hint">
                {t(`${key}Hint`)}
              </span>
            </span>
            <input
              id={id}
              type="checkbox"
              role="switch"
              checked={on}
              disabled={disabled}
              aria-describedby={`${id}-hint`}
              onChange={(event) => onChange({ ...(modules ?? {}), [module]: event.target.checked })}
            />
          </li>
        );
      })}
    </ul>
  );
}

export interface IndustrySummaryProps {
  industry: string | null | undefined;
  /** Whether the kind has a starter product list; only the manufacturer's list is empty. */
  hasStarterList?: boolean;
}

const wordingKeys = { goods: "industryListGoods", services: "industryListServices", menu: "industryListMenu" } as const;

/** What choosing this kind sets up, worded as the kind words it. */
export function IndustrySummary({ industry, hasStarterList }: IndustrySummaryProps) {
  const language = useLanguage();
  const preset = industryPreset(industry);
  const tr = (key: string, vars?: Record<string, unknown>) => translate(language, key, vars, preset.id);
  const starter = hasStarterList ?? preset.id !== "manufacturer";
  const lines: string[] = [tr("industryAlways"), tr(wordingKeys[preset.wording])];
  if (starter) lines.push(tr("industryStarter"));
  for (const module of moduleIds) if (preset.modules[module]) lines.push(tr(moduleLabelKey(module)));
  if (preset.customer_fields.length > 0) {
    lines.push(tr("industryDetails", { fields: preset.customer_fields.map((f) => industryText(f, language)).join(", ") }));
  }
  return (
    <section className="card industry-summary">
      <h3>{tr("industrySetUp")}</h3>
      <ul>
        {lines.map((line, index) => (
          <li key={index}>
            <Check aria-hidden="true" /> {line}
          </li>
        ))}
      </ul>
    </section>
  );
}
