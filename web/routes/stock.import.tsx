// Importing a product list: typed, pasted or read from a file, checked row by row, then added.
import { useCallback, useState } from "react";
import { useNavigate } from "react-router";
import { useProducts, useRole } from "../data/live";
import { useFeature } from "../data/remote-config";
import { pageGate } from "../data/rights";
import { useT } from "../lib/i18n/useT";
import { LIST_LIMIT, normalizeName, parsePriceList } from "../lib/import/price-list";
import { listProduct } from "../lib/import/list-products";
import { addListProducts } from "../lib/import/write";
import { parseAmount, roundMoney } from "../lib/money";
import type { Product } from "../lib/products";
import { ListEntry } from "../ui/import/ListEntry";
import { ListReview, priceOk, type ReviewRow } from "../ui/import/ListReview";
import { toast } from "../ui/kit";
import { PageGateView } from "../ui/page-gate";
import { PageHeader } from "../ui/page-header";
import { useProductRules } from "../ui/products/shop-rules";
import "../ui/stock/stock.css";
import "../ui/import/import.css";

/** A chosen file is a shop's whole catalogue; only a typed or pasted list keeps the short limit. */
export const FILE_LIMIT = 20_000;

export default function ImportListPage() {
  const t = useT();
  const navigate = useNavigate();
  const role = useRole();
  const products = useProducts() as Product[] | undefined;
  const rules = useProductRules();
  const photoOn = useFeature("daftari_import");
  const [text, setText] = useState("");
  const [fromFile, setFromFile] = useState(false);
  const [rows, setRows] = useState<ReviewRow[] | null>(null);
  const [limited, setLimited] = useState<number | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState<{ done: number; total: number } | null>(null);

  const change = useCallback((key: number, patch: Partial<ReviewRow>) => setRows((cur) => cur && cur.map((r) => (r.key === key ? { ...r, ...patch } : r))), []);

  const gate = pageGate({ role, ownerOnly: true, partOn: true });
  if (gate !== "open") return <PageGateView gate={gate} title={t("importTitle")} back="/stock" />;

  const check = () => {
    const limit = fromFile ? FILE_LIMIT : LIST_LIMIT;
    const items = parsePriceList(text, limit, rules.language);
    if (!items.length) {
      setError(t("importNothing"));
      return;
    }
    const owned = new Set((products ?? []).filter((p) => p.deleted_at == null).map((p) => normalizeName(p.name)));
    setError(null);
    setLimited(items.length >= limit ? limit : null);
    setRows(
      items.map((item, key) => {
        const already = owned.has(normalizeName(item.name));
        return { key, on: !already, already, name: item.name, price: item.price == null ? "" : String(roundMoney(item.price)), category: item.category };
      }),
    );
    window.scrollTo({ top: 0 });
  };

  const add = async () => {
    const taken = (rows ?? []).filter((r) => r.on && r.name.trim() !== "");
    const priceless = taken.filter((r) => !priceOk(r)).length;
    if (priceless) {
      toast.error(t("importNeedPrices", { count: priceless }));
      return;
    }
    const kind = rules.kind;
    const listRules = {
      unit: kind.unit[rules.language] ?? kind.unit.en,
      counted: rules.stockModule && kind.count_new_items,
      expiryOnNewItems: rules.expiryOnNewItems,
    };
    const list = taken.map((r) => listProduct({ name: r.name, price: parseAmount(r.price), category: r.category }, listRules));
    setSaving({ done: 0, total: list.length });
    try {
      const written = await addListProducts(list, (done, total) => setSaving({ done, total }));
      toast(t("importAdded", { count: written }));
      navigate("/stock", { replace: true });
    } catch (e) {
      toast.error(e instanceof Error ? e.message : t("somethingWrong"));
    } finally {
      setSaving(null);
    }
  };

  return (
    <section className="page import-page">
      <PageHeader title={t("importTitle")} back="/stock" />
      {rows ? (
        <ListReview rows={rows} limited={limited} saving={saving} onChange={change} onAdd={() => void add()} onBack={() => setRows(null)} />
      ) : (
        <ListEntry
          text={text}
          onText={(value, file) => {
            setText(value);
            // A file's list corrected in the box is still that file's: it keeps the file's limit
            // until the box is emptied.
            setFromFile(file || (fromFile && value.trim() !== ""));
            setError(null);
          }}
          onCheck={check}
          photoOn={photoOn}
          error={error}
        />
      )}
    </section>
  );
}
