// The serial numbers of a sale that another sale also sold: two tills that had not synced may
// each sell one number. Each number links to the lookup, which lists the sales that hold it.
import { useT } from "../../lib/i18n/useT";
import { serialsOnAnotherSale, type SerialReturn, type SoldSale } from "../../lib/tracking/serials";
import { AppLink as Link } from "../app-link";

export function SerialsTwiceNotice({ sale, sales, returns }: { sale: SoldSale & { id: string; serials_twice?: unknown }; sales: readonly SoldSale[]; returns: readonly SerialReturn[] }) {
  const t = useT();
  const twice = serialsOnAnotherSale(sale, sales, returns);
  if (twice.length === 0) return null;
  return (
    <div className="notice tone-critical sale-serials-twice no-print" role="status">
      {twice.map((serial) => (
        <p key={serial}>
          <span>{t("saleSerialTwice", { serial })}</span>{" "}
          <Link to={`/stock/serials?q=${encodeURIComponent(serial)}`}>{t("saleSerialTwiceSee")}</Link>
        </p>
      ))}
    </div>
  );
}
