// The welcome tour: a few full-screen cards on how a business of this kind uses the app.
import { useEffect, useMemo, useRef, useState } from "react";
import { createPortal } from "react-dom";
import type { Role } from "../../data/rights";
import { useT } from "../../lib/i18n/useT";
import type { OnboardingBusiness } from "../../lib/onboarding/steps";
import { tourCardsFor } from "../../lib/onboarding/tour";
import { Button } from "../kit";
import { slideIcon, useOnboardingWords } from "./words";
import "./onboarding.css";

export interface GuideTourProps {
  business: OnboardingBusiness;
  role: Role;
  guided: boolean;
  onClose: () => void;
}

export function GuideTour({ business, role, guided, onClose }: GuideTourProps) {
  const t = useT();
  const words = useOnboardingWords();
  const slides = useMemo(() => tourCardsFor(business, role, guided), [business, role, guided]);
  const [at, setAt] = useState(0);
  const heading = useRef<HTMLHeadingElement>(null);
  const slide = slides[Math.min(at, slides.length - 1)];
  const last = at >= slides.length - 1;
  const Icon = slideIcon(slide.icon, business);
  useEffect(() => heading.current?.focus(), [at]);
  // The page under it holds still, its scroll bar gone, as under a sheet.
  useEffect(() => {
    document.documentElement.classList.add("tour-open");
    return () => document.documentElement.classList.remove("tour-open");
  }, []);

  // Drawn on the window, not in the page that opened it (Help): inside the page it was placed and
  // stacked with the page, under the frame's header, tabs and side menu, and took the page's
  // narrower buttons. Marked open as dialogs are, so that the page's shortcuts stay quiet.
  return createPortal(
    <div className="onboarding-screen" role="dialog" aria-modal="true" data-state="open" aria-label={t("tourDialog")} data-tour-card={at + 1}>
      <div className="onboarding-inner tour-inner">
        <div className="tour-top">
          <span className="hint">{t("tourCount", { n: String(at + 1), total: String(slides.length) })}</span>
          {!last && (
            <button type="button" className="tour-skip" onClick={onClose}>
              {t("tourSkip")}
            </button>
          )}
        </div>
        <div className="tour-card card">
          <span className="onboarding-icon">
            <Icon aria-hidden="true" />
          </span>
          {slide.tag && <span className="pill tour-tag">{words.text(slide.tag)}</span>}
          <h1 ref={heading} tabIndex={-1}>
            {words.text(slide.title)}
          </h1>
          <p className="onboarding-lead">{words.text(slide.body)}</p>
        </div>
        <div className="tour-dots" aria-hidden="true">
          {slides.map((_, i) => (
            <span key={i} className={i === at ? "tour-dot on" : "tour-dot"} />
          ))}
        </div>
        <div className="onboarding-actions">
          <Button onClick={() => (last ? onClose() : setAt(at + 1))}>
            {last ? (guided && role === "owner" ? t("tourStartSetUp") : t("tourStartUsing")) : t("tourNext")}
          </Button>
          {/* Its place is kept on the first card too, so that Next stays under the finger. */}
          <Button kind="secondary" className={at > 0 ? undefined : "tour-back-unused"} disabled={at === 0} aria-hidden={at === 0 || undefined} tabIndex={at === 0 ? -1 : undefined} onClick={() => setAt(at - 1)}>
            {t("tourBack")}
          </Button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
