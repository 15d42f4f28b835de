// The paper-book page: photos of pages of the shop's book, read by the server into debts or
// products, checked row by row and saved together. Several pages make one list.
import { useCallback, useEffect, useRef, useState } from "react";
import { useSearchParams } from "react-router";
import { useAccount } from "../data/account/session";
import { useBusiness, useCustomers, useOnline, useProducts, useRole } from "../data/live";
import { useFeature } from "../data/remote-config";
import { pageGate } from "../data/rights";
import { scheduleSync } from "../data/sync-hook";
import { aiErrorKey } from "../lib/ai";
import { useLanguage } from "../lib/i18n/store";
import { useT } from "../lib/i18n/useT";
import { photoPagesLeft, readPhoto, type DebtRow, type PhotoKind, type ProductPhotoRow } from "../lib/import/photo-reader";
import { debtReviews, debtsToSave, debtsTotal, productReviews, productsToSave, updatedProduct, type DebtReview, type ProductReview } from "../lib/import/photo-review";
import { importProducts } from "../lib/import/write";
import { autoMatchCustomer } from "../lib/mpesa";
import { formatMoney } from "../lib/money";
import type { Product } from "../lib/products";
import { importOpeningBalances } from "../lib/selling";
import { takePendingShareImage } from "../native/share";
import { DebtReviewList, ProductReviewList } from "../ui/import/PhotoReview";
import { Button, ChoiceGroup, toast } from "../ui/kit";
import { PageGateView } from "../ui/page-gate";
import { PageHeader } from "../ui/page-header";
import "../ui/import/import.css";

type Customer = { id: string; name: string; phone?: string | null; deleted_at: number | null };

export default function PaperBookPage() {
  const t = useT();
  const language = useLanguage();
  const role = useRole();
  const feature = useFeature("daftari_import");
  const account = useAccount();
  const online = useOnline();
  const business = useBusiness();
  const customers = useCustomers() as Customer[] | undefined;
  const products = useProducts() as Product[] | undefined;
  const [params] = useSearchParams();
  const [kind, setKind] = useState<PhotoKind>(params.get("kind") === "products" ? "products" : "debts");
  const [reading, setReading] = useState(false);
  const [saving, setSaving] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  const [pagesLeft, setPagesLeft] = useState<number | null>(null);
  const [debts, setDebts] = useState<DebtReview[]>([]);
  const [items, setItems] = useState<ProductReview[]>([]);
  const [needPrice, setNeedPrice] = useState<Set<number>>(new Set());
  const nextKey = useRef(0);
  const sharedTaken = useRef(false);
  const camera = useRef<HTMLInputElement>(null);
  const chooser = useRef<HTMLInputElement>(null);
  const ready = !!account && online;

  useEffect(() => {
    if (!ready) return;
    let live = true;
    void photoPagesLeft().then((n) => live && n != null && setPagesLeft(n), () => {});
    return () => {
      live = false;
    };
  }, [ready]);

  const read = useCallback(
    async (photo: Blob | undefined | null, as: PhotoKind) => {
      if (!photo) return;
      setReading(true);
      setMessage(null);
      try {
        const answer = await readPhoto(as, photo);
        if (answer.pages_left != null) setPagesLeft(answer.pages_left);
        if (answer.status === "no_business") return;
        if (answer.status !== "ok") return setMessage(t("impNotConfigured"));
        if (answer.readable === false) return setMessage(t("impUnreadable"));
        const rows = answer.rows ?? [];
        if (!rows.length) return setMessage(t("impNothingFound"));
        const first = nextKey.current;
        nextKey.current += rows.length;
        if (as === "debts") setDebts((cur) => [...cur, ...debtReviews(rows as DebtRow[], first)]);
        else setItems((cur) => [...cur, ...productReviews(rows as ProductPhotoRow[], first)]);
      } catch (e) {
        setMessage(t(aiErrorKey(e, "photo")));
      } finally {
        setReading(false);
      }
    },
    [t],
  );

  // A picture shared to the app from the phone's gallery is read once, as soon as it can be.
  useEffect(() => {
    if (params.get("shared") !== "true" || !ready || sharedTaken.current) return;
    sharedTaken.current = true;
    void read(takePendingShareImage(), kind);
  }, [params, ready, read, kind]);

  const changeDebt = useCallback((key: number, patch: Partial<DebtReview>) => setDebts((cur) => cur.map((r) => (r.key === key ? { ...r, ...patch } : r))), []);
  const changeItem = useCallback((key: number, patch: Partial<ProductReview>) => {
    setItems((cur) => cur.map((r) => (r.key === key ? { ...r, ...patch } : r)));
    setNeedPrice((cur) => (cur.has(key) ? new Set([...cur].filter((k) => k !== key)) : cur));
  }, []);

  const gate = pageGate({ role, ownerOnly: true, partOn: feature });
  if (gate !== "open") return <PageGateView gate={gate} title={t("impTitle")} back="/more" />;

  const money = (x: number) => formatMoney(x, business?.currency);
  const matched = (row: DebtReview) => autoMatchCustomer({ name: row.name, phone: row.phone }, customers ?? []) ?? null;
  const live = (products ?? []).filter((p) => p.deleted_at == null);
  const existing = (row: ProductReview) => {
    const p = updatedProduct(row, live);
    return p ? { name: p.name, price: p.sell_price } : null;
  };
  const rowsShown = kind === "debts" ? debts.length : items.length;

  const saveDebts = async () => {
    const rows = debtsToSave(debts, (r) => matched(r)?.id ?? null);
    if (!rows.length) return;
    setSaving(true);
    try {
      const count = await importOpeningBalances(rows);
      toast.success(t("impSavedDebts", { count }));
      setDebts([]);
      scheduleSync(500);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setSaving(false);
    }
  };

  const saveProducts = async () => {
    const checked = productsToSave(items, live, language);
    if ("needPrice" in checked) {
      setNeedPrice(new Set(checked.needPrice));
      toast.error(t("impNeedPrices", { count: checked.needPrice.length }));
      return;
    }
    if (!checked.rows.length) return;
    setSaving(true);
    try {
      const result = await importProducts(checked.rows);
      if (result.added) toast.success(t("impSavedProducts", { count: result.added }));
      if (result.updated) toast.success(t("impUpdatedProducts", { count: result.updated }));
      setItems([]);
      setNeedPrice(new Set());
      scheduleSync(500);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setSaving(false);
    }
  };

  const tickedDebts = debtsToSave(debts, () => null).length;
  const tickedItems = items.filter((r) => r.on && r.name.trim()).length;

  return (
    <section className="page import-page" data-page="paper-book">
      <PageHeader title={t("impTitle")} back="/more" />
      <ChoiceGroup
        label={<span className="sr-only">{t("impTitle")}</span>}
        value={kind}
        onChange={(k) => (setKind(k), setMessage(null))}
        options={[
          { value: "debts", label: t("impKindDebts") },
          { value: "products", label: t("impKindProducts") },
        ]}
      />
      {rowsShown === 0 && <p className="hint">{t("impIntro")}</p>}
      {!account ? (
        <p className="import-error" role="alert">
          {t("impNeedsAccount")}
        </p>
      ) : !online ? (
        <p className="import-error" role="alert">
          {t("impNeedsNetwork")}
        </p>
      ) : (
        <div className="import-actions">
          <Button disabled={reading || saving} onClick={() => camera.current?.click()}>
            {rowsShown ? t("impAnotherPage") : t("impTakePhoto")}
          </Button>
          <Button kind="secondary" disabled={reading || saving} onClick={() => chooser.current?.click()}>
            {t("impChoosePhoto")}
          </Button>
          {[camera, chooser].map((ref, i) => (
            <input
              key={i}
              ref={ref}
              type="file"
              accept="image/*"
              capture={i === 0 ? "environment" : undefined}
              aria-label={t(i === 0 ? "impTakePhoto" : "impChoosePhoto")}
              onChange={(e) => {
                const photo = e.target.files?.[0];
                e.target.value = "";
                void read(photo, kind);
              }}
            />
          ))}
          <p className="hint">{t("impPrivacy")}</p>
          {pagesLeft != null && <p className="hint">{t("aiPagesLeft", { count: pagesLeft })}</p>}
          {reading && (
            <p className="hint" role="status">
              {t("impReading")}
            </p>
          )}
        </div>
      )}
      {message && (
        <p className="import-error" role="alert">
          {message}
        </p>
      )}
      {kind === "debts" && debts.length > 0 && (
        <>
          <DebtReviewList rows={debts} matchedName={(r) => matched(r)?.name ?? null} onChange={changeDebt} />
          <div className="sticky-action import-actions">
            <Button disabled={saving || tickedDebts === 0} onClick={() => void saveDebts()}>
              {t("impSaveDebts", { count: tickedDebts, total: money(debtsTotal(debts)) })}
            </Button>
            <Button kind="secondary" disabled={saving} onClick={() => setDebts([])}>
              {t("impStartOver")}
            </Button>
          </div>
        </>
      )}
      {kind === "products" && items.length > 0 && (
        <>
          <ProductReviewList rows={items} existing={existing} needPrice={needPrice} onChange={changeItem} />
          <div className="sticky-action import-actions">
            <Button disabled={saving || tickedItems === 0} onClick={() => void saveProducts()}>
              {t("impSaveProducts", { count: tickedItems })}
            </Button>
            <Button kind="secondary" disabled={saving} onClick={() => (setItems([]), setNeedPrice(new Set()))}>
              {t("impStartOver")}
            </Button>
          </div>
        </>
      )}
    </section>
  );
}
