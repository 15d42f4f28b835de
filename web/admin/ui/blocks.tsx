// The pieces every console page is built from: the page frame, loading, error and empty boxes,
// stat cards, badges, bar lists, pills and the pager.
import type { ReactNode } from "react";
import { toast } from "sonner";
import { usePageHead } from "../../ui/head";
import { Button } from "../../ui/kit";
import { adminErrorText } from "../api";
import { refreshAdminQueries } from "../query";

export type AdminTone = "neutral" | "good" | "warn" | "bad";

export function PageFrame({ title, description, actions, back, children }: { title: ReactNode; description?: ReactNode; actions?: ReactNode; back?: ReactNode; children: ReactNode }) {
  // The head names the page as its heading does: a business, a rep or an account by its name.
  usePageHead(typeof title === "string" && title ? { title: `${title} · Tellimoro Admin` } : null);
  return (
    <section className="admin-page">
      {back}
      <header className="admin-page-head">
        <div>
          <h1>{title}</h1>
          {description ? <p className="hint">{description}</p> : null}
        </div>
        {actions ? <div className="admin-actions">{actions}</div> : null}
      </header>
      {children}
    </section>
  );
}

export function Loading() {
  return (
    <p className="hint" role="status">
      Loading…
    </p>
  );
}

export function ErrorBox({ error, onRetry }: { error: unknown; onRetry: () => void }) {
  return (
    <div className="card admin-error" role="alert">
      <p>{adminErrorText(error)}</p>
      <Button kind="secondary" className="btn-small" onClick={onRetry}>
        Try again
      </Button>
    </div>
  );
}

export function EmptyBox({ children }: { children: ReactNode }) {
  return <p className="card admin-empty">{children}</p>;
}

// Written out so each tone can be found beside its style; neutral is the plain look.
const toneClass: Record<AdminTone, string> = { neutral: "", good: " tone-good", warn: " tone-warn", bad: " tone-bad" };

export function Badge({ tone = "neutral", children }: { tone?: AdminTone; children: ReactNode }) {
  return <span className={`pill${toneClass[tone]}`}>{children}</span>;
}

export function StatCard({ label, value, hint, tone = "neutral" }: { label: ReactNode; value: ReactNode; hint?: ReactNode; tone?: AdminTone }) {
  return (
    <div className={`tile${toneClass[tone]} admin-stat`}>
      <span className="tile-label">{label}</span>
      <span className="tile-value">{value}</span>
      {hint ? <span className="hint">{hint}</span> : null}
    </div>
  );
}

export function Section({ title, children }: { title: ReactNode; children: ReactNode }) {
  return (
    <section className="admin-section">
      <h2>{title}</h2>
      {children}
    </section>
  );
}

export function BarList({ items, empty, max }: { items: { label: string; value: number; note?: string }[]; empty: string; max?: number }) {
  if (items.length === 0) return <EmptyBox>{empty}</EmptyBox>;
  const top = max ?? Math.max(1, ...items.map((i) => i.value));
  return (
    <ul className="admin-bars">
      {items.map((item, i) => (
        <li key={`${item.label}-${i}`}>
          <span className="admin-bar-label">{item.label}</span>
          <span className="admin-bar-value">{item.value}</span>
          {item.note ? <span className="hint">{item.note}</span> : null}
          <span className="admin-bar" style={{ width: `${Math.min(100, (item.value / top) * 100)}%` }} aria-hidden="true" />
        </li>
      ))}
    </ul>
  );
}

export function OptionPills<T extends string>({ label, options, value, onChange }: { label: string; options: { value: T; label: string }[]; value: T; onChange: (v: T) => void }) {
  return (
    <div className="chip-row admin-pills" role="group" aria-label={label}>
      {options.map((o) => (
        <button key={o.value} type="button" className={`chip${o.value === value ? " tone-on" : ""}`} aria-pressed={o.value === value} onClick={() => onChange(o.value)}>
          {o.label}
        </button>
      ))}
    </div>
  );
}

export function Pager({ offset, limit, total, onOffset }: { offset: number; limit: number; total: number; onOffset: (o: number) => void }) {
  if (total <= limit) return null;
  return (
    <nav className="admin-pager" aria-label="Pages">
      <span>
        {offset + 1}–{Math.min(total, offset + limit)} of {total}
      </span>
      <Button kind="secondary" className="btn-small" disabled={offset === 0} onClick={() => onOffset(Math.max(0, offset - limit))}>
        Previous
      </Button>
      <Button kind="secondary" className="btn-small" disabled={offset + limit >= total} onClick={() => onOffset(offset + limit)}>
        Next
      </Button>
    </nav>
  );
}

/** Runs one change: a toast with the success text and every admin query refreshed, or the failure's text. */
export async function adminAction(run: () => Promise<unknown>, success: string): Promise<boolean> {
  try {
    await run();
    toast.success(success);
    refreshAdminQueries();
    return true;
  } catch (error) {
    toast.error(adminErrorText(error));
    return false;
  }
}
