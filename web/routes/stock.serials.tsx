// Find a serial or IMEI number: when it was sold, to whom, and whether its warranty still runs.
import { useState } from "react";
import { useRole, useSales } from "../data/live";
import { useToolOn } from "../data/remote-config";
import { pageGate } from "../data/rights";
import { useLanguage } from "../lib/i18n/store";
import { useT } from "../lib/i18n/useT";
import { formatDate } from "../lib/i18n/format";
import { normalizeSerial, serialSearch, warrantyState, type SerialHit, type SerialSale } from "../lib/tracking/serials";
import { EmptyState, ListSkeleton, RowLink, RowList, SearchBox, StatusPill } from "../ui/kit";
import { PageGateView } from "../ui/page-gate";
import { PageHeader } from "../ui/page-header";
import { useRouteSearch } from "../ui/router";
import { BarcodeScanner, ScanButton } from "../ui/scanning";
import "../ui/tracking/tracking.css";

const SHOWN = 30;

export default function SerialsPage() {
  const t = useT();
  const role = useRole();
  const on = useToolOn("serials");
  const gate = pageGate({ role, partOn: on });
  if (gate !== "open") return gate === "loading" ? <ListSkeleton /> : <PageGateView gate={gate} title={t("serLookup")} back="/stock" />;
  return <SerialLookup />;
}

function SerialLookup() {
  const t = useT();
  // A number the owner was pointed to (a serial on two sales) is looked up at once.
  const { q } = useRouteSearch<{ q?: string }>();
  const [query, setQuery] = useState(q ?? "");
  const [scanOpen, setScanOpen] = useState(false);
  const asked = normalizeSerial(query).length >= 3;
  return (
    <section className="page serials-page">
      <PageHeader title={t("serLookup")} back="/stock" />
      <div className="scan-field">
        <SearchBox placeholder={t("serSearch")} value={query} onChange={setQuery} />
        <ScanButton onPress={() => setScanOpen(true)} />
      </div>
      {asked ? <Results query={query} /> : <p className="hint">{t("serLookupHint")}</p>}
      <BarcodeScanner open={scanOpen} onOpenChange={setScanOpen} onDetected={setQuery} />
    </section>
  );
}

function Results({ query }: { query: string }) {
  const t = useT();
  const sales = useSales() as SerialSale[] | undefined;
  if (sales === undefined) return <ListSkeleton />;
  const hits = serialSearch(sales, query).slice(0, SHOWN);
  if (hits.length === 0) return <EmptyState title={t("serNotFound")} />;
  return (
    <RowList label={t("serLookup")}>
      {hits.map((hit, i) => (
        <HitRow key={`${hit.sale.id}-${i}`} hit={hit} />
      ))}
    </RowList>
  );
}

function HitRow({ hit }: { hit: SerialHit }) {
  const t = useT();
  const language = useLanguage();
  const sale = hit.sale as SerialSale & { number?: string; customer_name?: string };
  const sold = t("serSoldOn", { date: formatDate(sale.sold_at, language), customer: sale.customer_name || t("walkIn") });
  const state = warrantyState(hit, Date.now());
  const badge =
    state.kind === "void" ? (
      <StatusPill tone="bad">{t("serCancelled")}</StatusPill>
    ) : state.kind === "none" ? (
      <StatusPill>{t("serNoWarranty")}</StatusPill>
    ) : state.kind === "under" ? (
      <StatusPill tone="good">{t("serUnderWarranty", { date: formatDate(state.until, language) })}</StatusPill>
    ) : (
      <StatusPill tone="warn">{t("serWarrantyEnded", { date: formatDate(state.until, language) })}</StatusPill>
    );
  return (
    <RowLink
      to={`/sales/${sale.id}`}
      title={<span className="serial-number">{hit.serial}</span>}
      subtitle={
        <>
          <span className="serial-item">{hit.item_name}</span>
          <span className="serial-sold">{`${sale.number ?? ""} · ${sold}`}</span>
          <span className="serial-badge">{badge}</span>
        </>
      }
    />
  );
}
