// One sale, quote or opening balance at /sales/$id.
import { useParams } from "react-router";
import { useRouteSearch } from "../ui/router";
import { SalePage } from "../ui/sales/SalePage";

export default function SaleRoute() {
  const { id = "" } = useParams();
  const { send } = useRouteSearch<{ send?: boolean }>();
  return <SalePage key={id} id={id} send={send === true} />;
}
