// The pieces above a desk table: the page top (title, detail, buttons) and the toolbar row with
// its search field, segmented choices and selects.
import { useId, type CSSProperties, type ReactNode } from "react";
import { useLocation } from "react-router";
import { HelpButton } from "../../help-button";
import { SearchBox } from "../../kit";

// The desk's tables take the place of the list screens' page header, so they carry its help
// button; with a record open beside the table the button still belongs to the list.
export function TablePageTop({ title, detail, children }: { title: ReactNode; detail?: ReactNode; children?: ReactNode }) {
  const listPath = `/${useLocation().pathname.split("/")[1] ?? ""}/`;
  return (
    <header className="dt-top">
      <div className="dt-top-text">
        <h1 className="dt-title">{title}</h1>
        {detail ? <p className="hint">{detail}</p> : null}
      </div>
      {children ? <div className="dt-top-actions">{children}</div> : null}
      <HelpButton path={listPath} />
    </header>
  );
}

export function TableToolbar({ children }: { children: ReactNode }) {
  return <div className="dt-toolbar">{children}</div>;
}

/** The table's search field; as a scan box it takes keyboard-wedge scans and "/" finds it. */
export function TableSearch({ placeholder, value, onChange, scanBox }: { placeholder: string; value: string; onChange: (value: string) => void; scanBox?: boolean }) {
  return (
    <div className="dt-search" style={{ "--placeholder-length": placeholder.length } as CSSProperties}>
      <SearchBox placeholder={placeholder} value={value} onChange={onChange} scanBox={scanBox} />
    </div>
  );
}

export interface SegmentOption<V extends string> {
  value: V;
  label: ReactNode;
}

/** A row of joined buttons of which one is chosen; arrow keys move the choice. */
export function Segmented<V extends string>({ label, options, value, onChange }: { label: string; options: SegmentOption<V>[]; value: V; onChange: (value: V) => void }) {
  const pick = (from: HTMLElement, i: number) => {
    const at = (i + options.length) % options.length;
    onChange(options[at].value);
    (from.parentElement?.children[at] as HTMLElement | undefined)?.focus();
  };
  return (
    <div role="radiogroup" aria-label={label} className="dt-segmented">
      {options.map((o, i) => {
        const chosen = o.value === value;
        return (
          <button
            key={o.value}
            type="button"
            role="radio"
            aria-checked={chosen}
            tabIndex={chosen ? 0 : -1}
            className={`dt-segment${chosen ? " chosen" : ""}`}
            onClick={() => onChange(o.value)}
            onKeyDown={(e) => {
              if (e.key === "ArrowRight" || e.key === "ArrowDown") {
                e.preventDefault();
                pick(e.currentTarget, i + 1);
              } else if (e.key === "ArrowLeft" || e.key === "ArrowUp") {
                e.preventDefault();
                pick(e.currentTarget, i - 1);
              }
            }}
          >
            {o.label}
          </button>
        );
      })}
    </div>
  );
}

export function TableSelect<V extends string>({ label, options, value, onChange }: { label: string; options: { value: V; label: string }[]; value: V; onChange: (value: V) => void }) {
  const id = useId();
  return (
    <span className="dt-select">
      <label htmlFor={id} className="sr-only">
        {label}
      </label>
      <select id={id} value={value} onChange={(e) => onChange(e.target.value as V)}>
        {options.map((o) => (
          <option key={o.value} value={o.value}>
            {o.label}
          </option>
        ))}
      </select>
    </span>
  );
}
