// The purchase screen: who it was bought from, the items with their costs (and expiry for goods
// that expire), and how much was paid now. Saving brings the stock in.
import { useId, useState } from "react";
import { Plus } from "lucide-react";
import { useNavigate, useSearchParams } from "react-router";
import { useBusiness, useProducts, useStockLevels, useSuppliers } from "../data/live";
import { useFeature } from "../data/remote-config";
import { useAiAvailability } from "../lib/ai";
import { moduleOn } from "../lib/industries";
import { useT } from "../lib/i18n/useT";
import { formatMoney } from "../lib/money";
import type { Product } from "../lib/products";
import { checkPurchase, linesTotal, newPurchaseLine, savePurchase, type BillReading, type PaymentMode, type PurchaseLine, type Supplier } from "../lib/purchasing";
import { mobileMoneyLabel } from "../lib/region";
import { Button, ChoiceGroup, Field, PageSkeleton, toast } from "../ui/kit";
import { PageGateView } from "../ui/page-gate";
import { PageHeader } from "../ui/page-header";
import { PhotoReader } from "../ui/ai/PhotoReader";
import { billFromAnswer } from "../ui/suppliers/bill-photo";
import { useSuppliersGate } from "../ui/suppliers/gate";
import { InvoiceCheckSheet } from "../ui/suppliers/InvoiceCheckSheet";
import { LineEditor } from "../ui/suppliers/LineEditor";
import { PurchaseProductPicker, SupplierChooser } from "../ui/suppliers/PickSheets";
import { PurchaseLines } from "../ui/suppliers/PurchaseLines";
import "../ui/scanning/scanning.css";
import "../ui/stock/stock.css";
import "../ui/suppliers/suppliers.css";

type Method = "cash" | "mpesa" | "bank";

export default function PurchasePageGate() {
  const t = useT();
  const gate = useSuppliersGate();
  if (gate !== "open") return gate === "loading" ? <PageSkeleton /> : <PageGateView gate={gate} title={t("recordPurchase")} back="/stock" />;
  return <PurchasePage />;
}

function PurchasePage() {
  const t = useT();
  const paymentHeading = useId();
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const business = useBusiness();
  const suppliers = useSuppliers() as Supplier[] | undefined;
  const products = useProducts() as Product[] | undefined;
  const stock = useStockLevels();
  const expiryFeature = useFeature("expiry_tracking");
  const expiryOn = expiryFeature && !!business && moduleOn(business, "expiry");

  const wanted = params.get("supplier");
  const [chosen, setChosen] = useState<{ id: string; name: string } | null | undefined>(undefined);
  const preset = wanted ? suppliers?.find((s) => s.id === wanted) : undefined;
  const supplier = chosen !== undefined ? chosen : preset ? { id: preset.id, name: preset.name } : null;

  const [reference, setReference] = useState("");
  const [lines, setLines] = useState<PurchaseLine[]>([]);
  const [editing, setEditing] = useState<number | null>(null);
  const [picking, setPicking] = useState(false);
  const [choosing, setChoosing] = useState(false);
  const [mode, setMode] = useState<PaymentMode>("full");
  const [paidText, setPaidText] = useState("");
  const [method, setMethod] = useState<Method>("cash");
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);
  const photoBills = useAiAvailability("photo_bills") === "ready";
  const [reading, setReading] = useState<BillReading | null>(null);

  if (suppliers === undefined || products === undefined) return <PageSkeleton />;
  const currency = business?.currency;
  const money = (x: number) => formatMoney(x, currency);
  const total = linesTotal(lines);
  const editingLine = editing === null ? null : (lines[editing] ?? null);

  const save = async () => {
    const checked = checkPurchase({ lines, mode, paidText, supplierId: supplier?.id ?? null });
    if ("error" in checked) return setError(t(checked.error));
    setError("");
    setBusy(true);
    try {
      await savePurchase({
        supplier_id: supplier?.id ?? null,
        supplier_name: supplier?.name ?? "",
        reference,
        items: lines,
        notes: "",
        paid: checked.paid,
        method,
      });
      toast.success(t("purchaseSaved"));
      navigate(supplier ? `/stock/suppliers/${supplier.id}` : "/stock", { replace: true });
    } catch (e) {
      setError(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
    }
  };

  return (
    <section className="page buying-page purchase-page">
      <PageHeader title={t("recordPurchase")} back="/stock" />
      {photoBills && <PhotoReader kind="purchase" labelKey="billReadInvoice" onRead={(read) => setReading(billFromAnswer(read))} />}

      <h2>{t("supplier")}</h2>
      <div className="buying-section">
        <span className="buying-section-name" data-supplier-choice={supplier?.id ?? ""}>
          {supplier?.name ?? t("noSupplier")}
        </span>
        <Button kind="secondary" className="btn-small" onClick={() => setChoosing(true)}>
          {t("change")}
        </Button>
      </div>

      <Field label={t("supplierInvoice")} value={reference} onChange={setReference} optional />

      <h2>{t("itemsBought")}</h2>
      <PurchaseLines lines={lines} money={money} onOpen={setEditing} onRemove={(i) => setLines((ls) => ls.filter((_, k) => k !== i))} />
      <Button kind="secondary" onClick={() => setPicking(true)}>
        <Plus aria-hidden="true" /> {t("addItem")}
      </Button>

      <div className="purchase-total">
        <span>{t("total")}</span>
        <span data-total={total}>{money(total)}</span>
      </div>

      <h2 id={paymentHeading}>{t("payment")}</h2>
      <ChoiceGroup
        labelledBy={paymentHeading}
        options={[
          { value: "full" as const, label: t("paidInFull") },
          { value: "part" as const, label: t("partPayment") },
          { value: "credit" as const, label: t("onCredit") },
        ]}
        value={mode}
        onChange={(m) => (setMode(m), setError(""))}
      />
      {mode === "part" && <Field label={`${t("amountPaidNow")} (${currency ?? ""})`} value={paidText} onChange={setPaidText} inputMode="decimal" />}
      {mode !== "credit" && (
        <ChoiceGroup
          label={t("paymentMethod")}
          options={[
            { value: "cash" as const, label: t("methodCash") },
            { value: "mpesa" as const, label: mobileMoneyLabel(t) },
            { value: "bank" as const, label: t("methodBank") },
          ]}
          value={method}
          onChange={setMethod}
        />
      )}

      <div className="purchase-save-bar">
        {error && (
          <p className="purchase-error" role="alert">
            {error}
          </p>
        )}
        <Button className="purchase-save" disabled={busy} onClick={() => void save()}>
          {t("savePurchase")} · {money(total)}
        </Button>
      </div>

      <SupplierChooser open={choosing} onOpenChange={setChoosing} suppliers={suppliers} chosen={supplier?.id ?? null} onChoose={(s) => (setChosen(s), setError(""))} />
      <PurchaseProductPicker
        open={picking}
        onOpenChange={setPicking}
        products={products}
        stock={stock}
        currency={currency}
        onPick={(p) => {
          setPicking(false);
          setLines((ls) => [...ls, newPurchaseLine(p)]);
          setEditing(lines.length);
        }}
      />
      <InvoiceCheckSheet
        reading={reading}
        onClose={() => setReading(null)}
        products={products}
        suppliers={suppliers}
        stock={stock}
        money={money}
        onAdd={(add) => {
          setLines((ls) => [...ls, ...add.lines]);
          if (!reference.trim() && add.reference) setReference(add.reference);
          if (!supplier && add.supplier) setChosen({ id: add.supplier.id, name: add.supplier.name });
          setReading(null);
        }}
      />
      <LineEditor
        line={editingLine}
        product={editingLine ? products.find((p) => p.id === editingLine.product_id) : undefined}
        expiryOn={expiryOn}
        onClose={() => setEditing(null)}
        onDone={(line) => {
          setLines((ls) => ls.map((l, i) => (i === editing ? line : l)));
          setEditing(null);
        }}
      />
    </section>
  );
}
