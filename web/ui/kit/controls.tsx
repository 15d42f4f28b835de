import { useId, type ReactNode } from "react";
import type { LinkProps } from "react-router";
import { AppLink as Link } from "../app-link";

/** A bordered row with a label, an optional hint and a switch; the whole row toggles. */
export function SwitchRow({ label, hint, checked, onChange, disabled }: { label: ReactNode; hint?: ReactNode; checked: boolean; onChange: (on: boolean) => void; disabled?: boolean }) {
  const id = useId();
  return (
    <button type="button" role="switch" aria-checked={checked} aria-labelledby={`${id}-l`} aria-describedby={hint ? `${id}-h` : undefined} className="switch-row" disabled={disabled} onClick={() => onChange(!checked)}>
      <span className="switch-text">
        <span id={`${id}-l`} className="switch-label">
          {label}
        </span>
        {hint ? (
          <span id={`${id}-h`} className="hint">
            {hint}
          </span>
        ) : null}
      </span>
      <span className={`switch${checked ? " on" : ""}`} aria-hidden="true">
        <span className="thumb" />
      </span>
    </button>
  );
}

/** The plain on/off switch of the admin and training pages. */
export function ToggleSwitch({ checked, onChange, label, disabled }: { checked: boolean; onChange: (on: boolean) => void; label: string; disabled?: boolean }) {
  return (
    <button type="button" role="switch" aria-checked={checked} aria-label={label} disabled={disabled} className={`switch${checked ? " on" : ""}`} onClick={() => onChange(!checked)}>
      <span className="thumb" />
    </button>
  );
}

export interface ChoiceOption<T extends string> {
  value: T;
  label: ReactNode;
}

/**
 * A radio group of buttons: up to three in one row, more in two columns. Named by its label, or,
 * under a heading that already says what it chooses, by that heading (`labelledBy`, its id) with
 * no label of its own.
 */
export function ChoiceGroup<T extends string>({
  label,
  labelledBy,
  options,
  value,
  onChange,
}: { options: ChoiceOption<T>[]; value: T | null; onChange: (value: T) => void } & ({ label: ReactNode; labelledBy?: undefined } | { label?: undefined; labelledBy: string })) {
  const id = useId();
  const layout = options.length <= 3 ? "choice-row" : "choice-grid";
  const pick = (i: number) => onChange(options[(i + options.length) % options.length].value);
  return (
    <div className="choice">
      {labelledBy === undefined && (
        <span id={id} className="label">
          {label}
        </span>
      )}
      <div role="radiogroup" aria-labelledby={labelledBy ?? id} className={layout} style={layout === "choice-row" ? { gridTemplateColumns: `repeat(${options.length}, 1fr)` } : undefined}>
        {options.map((o, i) => {
          const chosen = o.value === value;
          return (
            <button
              key={o.value}
              type="button"
              role="radio"
              aria-checked={chosen}
              tabIndex={chosen || (value === null && i === 0) ? 0 : -1}
              className={`choice-button${chosen ? " chosen" : ""}`}
              onClick={() => onChange(o.value)}
              onKeyDown={(e) => {
                if (e.key === "ArrowRight" || e.key === "ArrowDown") {
                  e.preventDefault();
                  pick(i + 1);
                } else if (e.key === "ArrowLeft" || e.key === "ArrowUp") {
                  e.preventDefault();
                  pick(i - 1);
                }
              }}
            >
              {o.label}
            </button>
          );
        })}
      </div>
    </div>
  );
}

export type ChipTone = "plain" | "on" | "warn" | "strong";
const CHIP_TONE_CLASS: Record<ChipTone, string> = { plain: "tone-plain", on: "tone-on", warn: "tone-warn", strong: "tone-strong" };

export function ChipRow({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="chip-row" role="group" aria-label={label}>
      {children}
    </div>
  );
}

export function LinkChip({ tone = "plain", className, ...rest }: LinkProps & { to: string; tone?: ChipTone }) {
  return <Link className={`chip ${CHIP_TONE_CLASS[tone]}${className ? ` ${className}` : ""}`} {...rest} />;
}

export function ToggleChip({ pressed, onChange, children }: { pressed: boolean; onChange: (pressed: boolean) => void; children: ReactNode }) {
  return (
    <button type="button" aria-pressed={pressed} className={`chip ${pressed ? "tone-on" : "tone-plain"}`} onClick={() => onChange(!pressed)}>
      {children}
    </button>
  );
}
