// The sales list until it lands: its title and the way to a new sale.
import { Plus } from "lucide-react";
import { useT } from "../lib/i18n/useT";
import { FloatingAction, PageHeader } from "../ui/page-header";

export default function SalesPage() {
  const t = useT();
  return (
    <section className="page">
      <PageHeader title={t("navSales")} />
      <FloatingAction to="/sales/new" label={t("newSale")} icon={Plus} />
    </section>
  );
}
