// The till at /sales/new.
import { useRouteSearch } from "../ui/router";
import { SaleScreen } from "../ui/sale/SaleScreen";
import type { SaleSearch } from "../lib/sale-screen";

export default function SalesNewPage() {
  const search = useRouteSearch<SaleSearch>();
  // A new search (a scan from elsewhere, another quote) starts a new till.
  return <SaleScreen key={JSON.stringify({ ...search, scan: undefined })} search={search} />;
}
