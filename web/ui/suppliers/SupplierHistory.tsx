// A supplier's purchases and payments, newest first; an open purchase can be cancelled here.
import { useState } from "react";
import { formatDate } from "../../lib/i18n/format";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatAmount } from "../../lib/money";
import { voidPurchase, type HistoryEntry, type Purchase } from "../../lib/purchasing";
import { ConfirmSheet, EmptyState, StatusPill, toast } from "../kit";
import { PaymentRow } from "../customers/PaymentRow";

export function lineSummary(purchase: Purchase): string {
  return purchase.items.map((l) => `${formatAmount(l.qty)} ${l.unit} ${l.name}`).join(", ");
}

function PurchaseRow({ purchase, money, onCancel }: { purchase: Purchase; money: (x: number) => string; onCancel: () => void }) {
  const t = useT();
  const language = useLanguage();
  const open = purchase.status === "open";
  return (
    <div className={`purchase-row${open ? "" : " is-void"}`} role="listitem" data-purchase={purchase.reference}>
      <div className="purchase-row-head">
        <span className="row-text">
          <span className="row-title">
            {t("purchase")} {purchase.reference}
          </span>
          <span className="row-subtitle">{formatDate(purchase.purchased_at, language)}</span>
        </span>
        {open ? <span className="purchase-row-total">{money(purchase.total)}</span> : <StatusPill>{t("statusVoid")}</StatusPill>}
      </div>
      {purchase.items.length > 0 && <p className="purchase-row-lines">{lineSummary(purchase)}</p>}
      {open && (
        <button type="button" className="btn btn-danger-text btn-small" onClick={onCancel}>
          {t("cancelPurchase")}
        </button>
      )}
    </div>
  );
}

export function SupplierHistory({ entries, money, owner }: { entries: HistoryEntry[]; money: (x: number) => string; owner: boolean }) {
  const t = useT();
  const [cancelling, setCancelling] = useState<Purchase | null>(null);
  return (
    <section className="supplier-history" aria-labelledby="supplier-history-title">
      <h2 id="supplier-history-title">{t("history")}</h2>
      {entries.length === 0 ? (
        <EmptyState title={t("supNoHistory")} />
      ) : (
        <div className="row-list" role="list" aria-label={t("history")}>
          {entries.map((e) =>
            e.kind === "purchase" ? (
              <PurchaseRow key={e.purchase.id} purchase={e.purchase} money={money} onCancel={() => setCancelling(e.purchase)} />
            ) : (
              <PaymentRow key={e.payment.id} payment={e.payment} title={t("paymentToSupplier")} money={money} mayFix={owner} />
            ),
          )}
        </div>
      )}
      <ConfirmSheet
        open={cancelling !== null}
        onOpenChange={(o) => !o && setCancelling(null)}
        title={t("cancelPurchase")}
        body={t("cancelPurchaseBody")}
        confirmLabel={t("cancelPurchase")}
        onConfirm={async () => {
          if (!cancelling) return;
          try {
            const outcome = await voidPurchase(cancelling.id);
            if (outcome === "cancelled") toast.success(t("saved"));
            else toast.error(t(outcome === "already_cancelled" ? "purchaseAlreadyCancelled" : "notFound"));
          } catch (e) {
            toast.error(e instanceof Error ? e.message : String(e));
          }
        }}
      />
    </section>
  );
}
