// The sales list at /sales; on the desk the frame's sales table takes its place.
import { useContext } from "react";
import { HeaderFrameContext } from "../ui/page-header";
import { SalesList } from "../ui/sales/SalesList";

export default function SalesPage() {
  const frame = useContext(HeaderFrameContext);
  if (frame?.desk) return null;
  return <SalesList />;
}
