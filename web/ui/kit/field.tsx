import { useId, useState, type InputHTMLAttributes, type ReactNode } from "react";
import { Eye, EyeOff } from "lucide-react";
import { useT } from "../../lib/i18n/useT";

export interface FieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, "onChange"> {
  label: ReactNode;
  value: string;
  onChange: (value: string) => void;
  optional?: boolean;
  hint?: ReactNode;
  error?: ReactNode;
}

/**
 * The label of an optional field: "Notes (optional)"; one that already ends in brackets takes the
 * word inside them, "Credit limit (KES, optional)", rather than two brackets in a row.
 */
function withOptional(label: ReactNode, optional: string): ReactNode {
  if (typeof label === "string" && /\)\s*$/.test(label)) return label.replace(/\)\s*$/, `, ${optional})`);
  return (
    <>
      {label} ({optional})
    </>
  );
}

/** A labelled input with its hint or, when there is one, its error. */
export function Field({ label, value, onChange, optional, hint, error, type = "text", autoComplete = "off", id, className, ...rest }: FieldProps) {
  const t = useT();
  const own = useId();
  const inputId = id ?? own;
  const noteId = `${inputId}-note`;
  const [shown, setShown] = useState(false);
  const password = type === "password";
  return (
    <div className={`field${className ? ` ${className}` : ""}`}>
      <label htmlFor={inputId}>{optional ? withOptional(label, t("optional")) : label}</label>
      <div className={password ? "input-wrap with-button" : "input-wrap"}>
        <input
          id={inputId}
          type={password && shown ? "text" : type}
          value={value}
          autoComplete={autoComplete}
          aria-invalid={error ? true : undefined}
          aria-describedby={error || hint ? noteId : undefined}
          onChange={(e) => onChange(e.target.value)}
          {...rest}
        />
        {password && (
          <button
            type="button"
            className="input-button"
            aria-pressed={shown}
            aria-label={shown ? t("hidePassword") : t("showPassword")}
            title={shown ? t("hidePassword") : t("showPassword")}
            onClick={() => setShown((s) => !s)}
          >
            {shown ? <EyeOff aria-hidden="true" /> : <Eye aria-hidden="true" />}
          </button>
        )}
      </div>
      {error ? (
        <p id={noteId} className="field-error" role="alert">
          {error}
        </p>
      ) : hint ? (
        <p id={noteId} className="hint">
          {hint}
        </p>
      ) : null}
    </div>
  );
}
