import { Children, type ReactNode } from "react";
import { ChevronRight, Inbox, type LucideIcon } from "lucide-react";
import { AppLink as Link } from "../app-link";
import { useT } from "../../lib/i18n/useT";

export type Tone = "neutral" | "good" | "warn" | "bad";

// The neutral look is the plain one, without a class of its own.
const TONE_CLASS: Record<Tone, string> = { neutral: "", good: " tone-good", warn: " tone-warn", bad: " tone-bad" };

export function StatusPill({ tone = "neutral", children }: { tone?: Tone; children: ReactNode }) {
  return <span className={`pill${TONE_CLASS[tone]}`}>{children}</span>;
}

export function StatTile({ label, value, tone = "neutral" }: { label: ReactNode; value: ReactNode; tone?: Tone }) {
  return (
    <div className={`tile${TONE_CLASS[tone]}`}>
      <span className="tile-label">{label}</span>
      <span className="tile-value">{value}</span>
    </div>
  );
}

export function RowLink({ to, icon: Icon, title, subtitle, trailing }: { to: string; icon?: LucideIcon; title: ReactNode; subtitle?: ReactNode; trailing?: ReactNode }) {
  return (
    <Link to={to} className="row-link">
      {Icon ? <Icon className="row-icon" aria-hidden="true" /> : null}
      <span className="row-text">
        <span className="row-title">{title}</span>
        {subtitle ? <span className="row-subtitle">{subtitle}</span> : null}
      </span>
      {trailing ? <span className="row-trailing">{trailing}</span> : null}
      <ChevronRight className="row-chevron" aria-hidden="true" />
    </Link>
  );
}

/** A list of row links: separate cards on the phone, one bordered list on the desk. Each row is
 * an item of the list, so the rows themselves keep their own roles (link, button). */
export function RowList({ children, label }: { children: ReactNode; label?: string }) {
  return (
    <div className="row-list" role="list" aria-label={label}>
      {Children.map(children, (row) => (
        <div role="listitem" className="row-item">
          {row}
        </div>
      ))}
    </div>
  );
}

export function EmptyState({ icon: Icon = Inbox, title, hint, children }: { icon?: LucideIcon; title: ReactNode; hint?: ReactNode; children?: ReactNode }) {
  return (
    <div className="empty-state">
      <span className="empty-icon">
        <Icon aria-hidden="true" />
      </span>
      <strong className="empty-title">{title}</strong>
      {hint ? <p className="hint">{hint}</p> : null}
      {children}
    </div>
  );
}

export function ListSkeleton({ rows = 5 }: { rows?: number }) {
  const t = useT();
  return (
    <div className="skeleton-list" role="status" aria-label={t("loading")}>
      {Array.from({ length: rows }, (_, i) => (
        <div key={i} className="skeleton-row shimmer" style={{ opacity: Math.max(0, 1 - 0.12 * i) }} />
      ))}
    </div>
  );
}

export function PageSkeleton() {
  const t = useT();
  return (
    <div className="skeleton-page" role="status" aria-label={t("loading")}>
      <div className="skeleton-title shimmer" />
      <div className="skeleton-tiles">
        <div className="skeleton-tile shimmer" />
        <div className="skeleton-tile shimmer" />
      </div>
      <div className="skeleton-bar shimmer" />
      {[0, 1, 2].map((i) => (
        <div key={i} className="skeleton-row shimmer" style={{ opacity: 1 - 0.12 * i }} />
      ))}
    </div>
  );
}
