// The new-product page: the owner, or a helper with the products right.
import { useNavigate } from "react-router";
import { pageGate } from "../data/rights";
import { useBusiness, useMayDo, useRole } from "../data/live";
import { useT } from "../lib/i18n/useT";
import { PageSkeleton } from "../ui/kit";
import { PageGateView } from "../ui/page-gate";
import { PageHeader } from "../ui/page-header";
import { ProductForm } from "../ui/products/ProductForm";
import "../ui/stock/stock.css";

export default function NewProductPage() {
  const t = useT();
  const navigate = useNavigate();
  const role = useRole();
  const business = useBusiness();
  const mayEdit = useMayDo("products");
  const gate = pageGate({ role, ownerOnly: !mayEdit });
  if (gate !== "open") return <PageGateView gate={gate} title={t("addProduct")} back="/stock" />;
  return (
    <section className="page product-new-page">
      <PageHeader title={t("addProduct")} back="/stock" />
      {/* The form's defaults come from the business kind, so it waits for the business. */}
      {business === undefined ? <PageSkeleton /> : <ProductForm onSaved={() => navigate("/stock", { replace: true })} />}
    </section>
  );
}
