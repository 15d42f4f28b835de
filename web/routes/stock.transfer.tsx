// Moving stock from this shop to another shop of the owner on this device.
import { useMemo, useState } from "react";
import { useNavigate } from "react-router";
import { useBusiness, useCachedQuery, useMovements, useProducts, useRole, useStockLevels } from "../data/live";
import { useFeature } from "../data/remote-config";
import { ownedOtherShops } from "../data/scheduler/shops";
import type { SyncRecord } from "../data/db";
import { useLanguage } from "../lib/i18n/store";
import { useT } from "../lib/i18n/useT";
import { formatAmount, hasBarcode, parseQuantity, roundMoney } from "../lib/money";
import { ownValue } from "../lib/own";
import type { Product } from "../lib/products";
import { transferHistory, transferStock } from "../lib/transfer";
import { Button, ButtonLink, ChoiceGroup, EmptyState, Field, ListSkeleton, SearchBox, ShowMore, toast, useWindowedRows } from "../ui/kit";
import { PageHeader } from "../ui/page-header";
import { alertText } from "../ui/stock/tones";
import { TransferHistory } from "../ui/transfer/TransferHistory";
import "../ui/transfer/transfer.css";

export default function TransferPage() {
  const t = useT();
  const role = useRole();
  const feature = useFeature("multi_shop");
  const others = useCachedQuery("ownedOtherShops", ownedOtherShops);
  if (role === undefined || (role === "owner" && feature && others === undefined)) return <ListSkeleton />;
  if (role !== "owner" || !feature)
    return (
      <section className="page transfer-page">
        <PageHeader title={t("trfTitle")} back="/stock" />
      </section>
    );
  if (!others || others.length === 0)
    return (
      <section className="page transfer-page">
        <PageHeader title={t("trfTitle")} back="/stock" />
        <EmptyState title={t("trfNeedShop")} hint={t("trfNeedShopHint")}>
          <ButtonLink to="/more/shops">{t("shopsAdd")}</ButtonLink>
        </EmptyState>
      </section>
    );
  return <TransferForm shops={others.map((s) => ({ db: s.db, name: s.name }))} />;
}

function TransferForm({ shops }: { shops: { db: string; name: string }[] }) {
  const t = useT();
  const language = useLanguage();
  const navigate = useNavigate();
  const business = useBusiness();
  const products = useProducts() as Product[] | undefined;
  const levels = useStockLevels();
  const movements = useMovements() as SyncRecord[] | undefined;
  const [to, setTo] = useState(shops[0].db);
  const [search, setSearch] = useState("");
  const [typed, setTyped] = useState<Record<string, string>>({});
  const [note, setNote] = useState("");
  const [busy, setBusy] = useState(false);
  const target = shops.find((s) => s.db === to) ?? shops[0];
  // Keyed by product ids, which come with the records.
  const typedText = (id: string) => ownValue(typed, id) ?? "";

  const offered = useMemo(() => (products && levels ? products.filter((p) => p.track_stock && (levels.get(p.id) ?? 0) > 0) : undefined), [products, levels]);
  const shown = useMemo(() => {
    const key = search.trim().toLowerCase();
    return (offered ?? []).filter((p) => !key || p.name.toLowerCase().includes(key) || hasBarcode(p, search.trim()) || (ownValue(typed, p.id) ?? "").trim() !== "");
  }, [offered, search, typed]);
  const windowed = useWindowedRows(shown, search.trim().toLowerCase());
  const history = useMemo(() => transferHistory((movements ?? []).filter((m) => m.reason === "transfer")), [movements]);
  const names = useMemo(() => new Map((products ?? []).map((p) => [p.id, p.name])), [products]);

  if (!offered || !business) return <ListSkeleton />;
  // Moves are kept to the hundredth: less than that is nothing to move.
  const lines = offered.flatMap((p) => {
    const qty = roundMoney(parseQuantity(typedText(p.id), language));
    return qty > 0 ? [{ product_id: p.id, qty }] : [];
  });
  const tooMany = lines.some((l) => l.qty > (levels?.get(l.product_id) ?? 0));
  const label = lines.length === 0 ? t("trfChip") : lines.length === 1 ? t("trfSaveOne") : t("trfSave", { count: lines.length });

  const move = async () => {
    if (lines.length === 0) {
      toast.error(t("trfNothing"));
      return;
    }
    setBusy(true);
    try {
      const result = await transferStock(target.db, lines, note);
      // The products may have gone meanwhile (another phone's sync): a move that moved nothing
      // is not a move.
      if (result.moved === 0) {
        toast.error(t("trfNothing"));
        setBusy(false);
        return;
      }
      toast(result.added > 0 ? t("trfDoneAdded", { shop: target.name, count: result.added }) : t("trfDone", { shop: target.name }));
      navigate("/stock");
    } catch (e) {
      toast.error(e instanceof Error ? e.message : t("somethingWrong"));
      setBusy(false);
    }
  };

  return (
    <section className="page transfer-page">
      <PageHeader title={t("trfTitle")} back="/stock" />
      <p className="transfer-intro">{t("trfIntro", { shop: business.name })}</p>
      {shops.length > 1 ? (
        <ChoiceGroup label={t("trfTo")} options={shops.map((s) => ({ value: s.db, label: s.name }))} value={target.db} onChange={setTo} />
      ) : (
        <p className="transfer-to">
          {t("trfTo")}: {target.name}
        </p>
      )}
      {offered.length === 0 ? (
        <EmptyState title={t("trfNoStock")} />
      ) : (
        <>
          <SearchBox placeholder={t("trfSearch")} value={search} onChange={setSearch} />
          <ul className="transfer-rows">
            {windowed.visible.map((p) => {
              const onHand = levels?.get(p.id) ?? 0;
              const qty = parseQuantity(typedText(p.id), language);
              const over = qty > onHand;
              return (
                <li key={p.id} className="transfer-row">
                  <span className="transfer-row-text">
                    <strong>{p.name}</strong>
                    <span className="hint" style={over ? alertText : undefined}>
                      {over ? t("trfTooMany", { qty: formatAmount(onHand) }) : t("trfHere", { qty: formatAmount(onHand), unit: p.base_unit })}
                    </span>
                  </span>
                  <input
                    inputMode="decimal"
                    placeholder="0"
                    aria-label={t("trfQty", { unit: p.base_unit, name: p.name })}
                    aria-invalid={over ? true : undefined}
                    value={typedText(p.id)}
                    onChange={(e) => setTyped((v) => ({ ...v, [p.id]: e.target.value }))}
                  />
                </li>
              );
            })}
          </ul>
          <ShowMore windowed={windowed} />
          <div className="transfer-actions">
            <Field label={t("trfNote")} optional value={note} onChange={setNote} name="note" />
            <Button disabled={busy || tooMany} onClick={() => void move()}>
              {label}
            </Button>
          </div>
        </>
      )}
      <TransferHistory moves={history} names={names} />
    </section>
  );
}
