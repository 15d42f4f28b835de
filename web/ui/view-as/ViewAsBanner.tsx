// The bar across the top of the app while an admin looks at a viewing copy: whose copy it is,
// and the way out. The view also ends by itself two hours after it began.
import { useEffect } from "react";
import { Eye } from "lucide-react";
import { exitView, setViewLanguage } from "../../data/view-copy";
import { VIEW_LIFETIME_MS, viewSession } from "../../data/view-session";
import { connectViewLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import "./view-as.css";

// The copy's language is its session's, never the device's own choice.
if (viewSession()) connectViewLanguage({ language: () => viewSession()?.language ?? null, setLanguage: (language) => setViewLanguage(language) });

export function ViewAsBanner() {
  const session = viewSession();
  return session ? <Banner email={session.email} role={session.role} business={session.business_name} endsAt={session.started_at + VIEW_LIFETIME_MS} /> : null;
}

function Banner({ email, role, business, endsAt }: { email: string; role: "owner" | "helper"; business: string; endsAt: number }) {
  const t = useT();
  useEffect(() => {
    const root = document.documentElement;
    root.style.setProperty("--view-bar", "3rem");
    const timer = setTimeout(() => void exitView(), Math.max(0, endsAt - Date.now()));
    return () => {
      clearTimeout(timer);
      root.style.removeProperty("--view-bar");
    };
  }, [endsAt]);
  return (
    <div className="view-as-bar no-print" role="status" title={t("viewAsCopyOf", { name: business || t("viewAsTheirBusiness") })} data-view-as>
      <Eye aria-hidden="true" />
      <div className="view-as-text">
        <strong>{t("viewAsViewing", { email: email || t("viewAsNoEmail") })}</strong>
        <span>
          {role === "helper" ? t("roleHelper") : t("roleOwner")}
          {t("viewAsCopy")}
        </span>
      </div>
      <button type="button" className="view-as-exit" onClick={() => void exitView()}>
        {t("viewAsExit")}
      </button>
    </div>
  );
}
