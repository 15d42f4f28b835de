// The shops of this device, at /more/shops.
import { useFeature } from "../data/remote-config";
import { useT } from "../lib/i18n/useT";
import { PageHeader } from "../ui/page-header";
import { ShopsScreen } from "../ui/shops/ShopsScreen";
import "../ui/shops/shops.css";

export default function ShopsPage() {
  const t = useT();
  const feature = useFeature("multi_shop");
  return (
    <section className="page shops-page">
      <PageHeader title={t("shopsTitle")} back="/more" />
      {feature && <ShopsScreen />}
    </section>
  );
}
