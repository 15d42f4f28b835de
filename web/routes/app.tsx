// The Today screen until its figures and lists land: the title, the date and the two quick
// buttons every shop starts from.
import { Plus, UserPlus } from "lucide-react";
import { useLanguage } from "../lib/i18n/store";
import { useT } from "../lib/i18n/useT";
import { ButtonLink } from "../ui/kit";
import { PageHeader } from "../ui/page-header";

export default function TodayPage() {
  const t = useT();
  const language = useLanguage();
  const today = new Intl.DateTimeFormat(language, { weekday: "long", day: "numeric", month: "long" }).format(new Date());
  return (
    <section className="page today-page">
      <PageHeader title={t("navToday")} />
      <p className="hint">{today}</p>
      <div className="today-actions">
        <ButtonLink to="/sales/new">
          <Plus aria-hidden="true" />
          {t("newSale")}
          <kbd className="key-hint">F2</kbd>
        </ButtonLink>
        <ButtonLink to="/customers?add=true" kind="secondary">
          <UserPlus aria-hidden="true" />
          {t("addCustomer")}
        </ButtonLink>
      </div>
    </section>
  );
}
