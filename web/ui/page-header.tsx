// The page header (back arrow, title, action, help) and the page's main action. The desk frame
// provides the header context; without it the phone layout applies.
import { createContext, useContext, useEffect, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { ArrowLeft, X, type LucideIcon } from "lucide-react";
import { AppLink as Link } from "./app-link";
import { useT } from "../lib/i18n/useT";
import { HelpButton } from "./help-button";
import { keepHyphenated } from "./kit/text";

export interface HeaderFrame {
  desk: boolean;
  /** The page is drawn in the desk's record panel. */
  inRecordPanel: boolean;
  /** Where the page's main action goes on the desk, once the header has drawn it. */
  actionSlot: HTMLElement | null;
  setActionSlot: (el: HTMLElement | null) => void;
}

export const HeaderFrameContext = createContext<HeaderFrame | null>(null);

export interface PageHeaderProps {
  title: ReactNode;
  back?: string;
  action?: ReactNode;
}

export function PageHeader({ title, back, action }: PageHeaderProps) {
  const frame = useContext(HeaderFrameContext);
  const t = useT();
  if (frame?.desk) {
    const panel = frame.inRecordPanel;
    return (
      <header className={`page-header desk${panel ? " in-panel" : ""}`}>
        {back && !panel && (
          <Link to={back} className="back-arrow small" data-back-arrow aria-label={t("back")}>
            <ArrowLeft aria-hidden="true" />
          </Link>
        )}
        <h1 className="page-title">{keepHyphenated(title)}</h1>
        {action}
        <span className="action-slot" ref={frame.setActionSlot} />
        <HelpButton />
        {back && panel && (
          <Link to={back} className="panel-close" data-back-arrow aria-label={t("dkClose")} title={t("dkClose")}>
            <X aria-hidden="true" />
          </Link>
        )}
      </header>
    );
  }
  return (
    <header className="page-header">
      {back && (
        <Link to={back} className="back-arrow" data-back-arrow aria-label={t("back")}>
          <ArrowLeft aria-hidden="true" />
        </Link>
      )}
      <h1 className="page-title">{keepHyphenated(title)}</h1>
      {action}
      <HelpButton />
    </header>
  );
}

export const FOLD_SCROLL_PX = 40;
export const FOLD_AFTER_MS = 4_000;

/** False at first; true for good once the window scrolled past 40 px or 4 s after drawing. */
export function useFoldAfterScroll(): boolean {
  const [folded, setFolded] = useState(false);
  useEffect(() => {
    if (folded) return;
    const check = () => {
      if (window.scrollY > FOLD_SCROLL_PX) setFolded(true);
    };
    check();
    window.addEventListener("scroll", check, { passive: true });
    const timer = setTimeout(() => setFolded(true), FOLD_AFTER_MS);
    return () => {
      window.removeEventListener("scroll", check);
      clearTimeout(timer);
    };
  }, [folded]);
  return folded;
}

export interface FloatingActionProps {
  label: string;
  icon: LucideIcon;
  to?: string;
  onClick?: () => void;
}

function ActionBody({ to, onClick, className, label, children }: FloatingActionProps & { className: string; children: ReactNode }) {
  if (to)
    return (
      <Link to={to} className={className} aria-label={label}>
        {children}
      </Link>
    );
  return (
    <button type="button" className={className} aria-label={label} onClick={onClick}>
      {children}
    </button>
  );
}

export function FloatingAction(props: FloatingActionProps) {
  const frame = useContext(HeaderFrameContext);
  const folded = useFoldAfterScroll();
  const { icon: Icon, label } = props;
  if (frame?.desk) {
    const inner = (
      <>
        <Icon aria-hidden="true" />
        <span>{label}</span>
      </>
    );
    if (frame.actionSlot)
      return createPortal(
        <ActionBody {...props} className="btn btn-primary btn-small">
          {inner}
        </ActionBody>,
        frame.actionSlot,
      );
    return onWindow(
      <ActionBody {...props} className="fab-pill">
        {inner}
      </ActionBody>,
    );
  }
  return onWindow(
    <ActionBody {...props} className={`fab${folded ? " folded" : ""}`}>
      <Icon aria-hidden="true" />
      <span className="fab-label" aria-hidden={folded}>
        {label}
      </span>
    </ActionBody>,
  );
}

// A button fixed to the window is drawn outside the page: the page's entry animation (when view
// transitions are off, or motion is reduced) gives the page a transform, and a fixed element
// inside it is then placed against the page instead of the window, over the list mid-screen.
function onWindow(button: ReactNode): ReactNode {
  return typeof document === "undefined" ? button : createPortal(button, document.body);
}
