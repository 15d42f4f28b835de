// What the backend refused, on the backup screen: the records that exist on this phone only,
// and the changes the shop did not accept, each counted by kind with the reason.
import { useState, type ReactNode } from "react";
import type { SyncTable } from "../../data/db";
import { dismissUndone, refusalGroups, type Refusal } from "../../data/refusals";
import { syncRefusalKey } from "../../data/scheduler/status";
import { useT } from "../../lib/i18n/useT";
import { Button, toast } from "../kit";

const WHAT: Record<SyncTable, string> = {
  businesses: "backupWhatBusinesses",
  customers: "backupWhatCustomers",
  suppliers: "backupWhatSuppliers",
  products: "backupWhatProducts",
  sales: "backupWhatSales",
  payments: "backupWhatPayments",
  stock_movements: "backupWhatStockMovements",
  purchases: "backupWhatPurchases",
  expenses: "backupWhatExpenses",
  cash_ups: "backupWhatCashUps",
  returns: "backupWhatReturns",
  reminder_log: "backupWhatReminders",
  deliveries: "backupWhatDeliveries",
  appointments: "backupWhatBookings",
  production_runs: "backupWhatProduction",
  layaways: "backupWhatLayaways",
  gift_cards: "backupWhatGiftCards",
  stocktakes: "backupWhatStocktakes",
  stocktake_counts: "backupWhatStocktakeCounts",
  activity_log: "backupWhatActivity",
  mpesa_inbox: "backupWhatRecords",
  etims_invoices: "backupWhatRecords",
};

/** The reason of a refusal in words: the backend's own codes translated, anything else as it worded it. */
function whyKey(message: string): string | null {
  if (message === "not_allowed") return "refusedWhyRights";
  if (message === "owner_only" || message === "not_owner") return "refusedWhyOwnerOnly";
  if (message === "receipt_token_taken") return "refusedWhyReceipt";
  if (message === "out_of_bounds") return "refusedWhyBounds";
  return syncRefusalKey(message);
}

function Groups({ list }: { list: readonly Refusal[] }) {
  const t = useT();
  return (
    <ul className="backup-refused-list">
      {refusalGroups(list).map((g) => {
        const why = whyKey(g.message);
        return (
          <li key={`${g.table}:${g.message}`}>
            <strong>{t(WHAT[g.table], { count: g.count })}</strong>
            <span className="hint">{why ? t(why) : g.message}</span>
          </li>
        );
      })}
    </ul>
  );
}

/** A titled list of refused records with a note below, and anything more after it. */
function RefusalList({ name, className, title, list, note, children }: { name: string; className: string; title: string; list: readonly Refusal[]; note: string; children?: ReactNode }) {
  return (
    <section className={className} aria-labelledby={`${name}-title`} data-testid={name}>
      <h2 id={`${name}-title`} className="backup-refused-title">
        {title}
      </h2>
      <Groups list={list} />
      <p className="hint">{note}</p>
      {children}
    </section>
  );
}

/** Records the backend holds nothing of: they stay on this phone and are sent again. */
export function RefusedRecords({ refused }: { refused: readonly Refusal[] }) {
  const t = useT();
  return <RefusalList name="backup-refused" className="backup-refused" title={t("refusedHeading")} list={refused} note={t("refusedNote", { count: refused.length })} />;
}

/** Changes the backend refused and replaced with its own records, until the user has seen them. */
export function UndoneChanges({ undone }: { undone: readonly Refusal[] }) {
  const t = useT();
  const [busy, setBusy] = useState(false);
  const seen = async () => {
    setBusy(true);
    try {
      await dismissUndone();
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
    }
  };
  return (
    <RefusalList name="backup-undone" className="card backup-undone" title={t("undoneHeading")} list={undone} note={t("undoneNote")}>
      <Button kind="secondary" disabled={busy} onClick={() => void seen()}>
        {t("undoneSeen")}
      </Button>
    </RefusalList>
  );
}
