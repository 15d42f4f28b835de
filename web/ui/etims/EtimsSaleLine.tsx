// A sale's tax invoice on its page: the KRA CU number once sent, otherwise how it stands, with
// "Send to KRA now" for an open sale, also one waiting in the queue for its next try.
import { useState } from "react";
import { useAccount } from "../../data/account/session";
import { useBusiness, useEtimsInvoices, useMeta } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { scheduleSync } from "../../data/sync-hook";
import { ETIMS_GAVE_UP_KEY, etimsStateText, queueEtimsNow, saleEtimsState, sendQueuedEtims, type EtimsInvoice } from "../../lib/etims";
import { useT } from "../../lib/i18n/useT";
import type { Sale } from "../../lib/selling/types";
import { Button, toast } from "../kit";
import "./etims.css";

const RESULTS_PULL_MS = 2_000;

async function sendNow(saleId: string): Promise<number> {
  await queueEtimsNow(saleId);
  scheduleSync(0);
  const sent = await sendQueuedEtims();
  if (sent > 0) scheduleSync(RESULTS_PULL_MS);
  return sent;
}

export function EtimsSaleLine({ sale }: { sale: Pick<Sale, "id" | "kind" | "status"> }) {
  const t = useT();
  const featureOn = useFeature("etims");
  const business = useBusiness();
  const invoices = useEtimsInvoices();
  const account = useAccount();
  const gaveUp = useMeta<string[]>(ETIMS_GAVE_UP_KEY);
  const [busy, setBusy] = useState(false);
  const invoice = invoices?.get(sale.id);
  if (sale.kind !== "sale" || !featureOn || !invoices || gaveUp === undefined) return null;
  if (business?.settings?.etims_on !== true && !invoice) return null;
  const state = saleEtimsState(invoice as EtimsInvoice | undefined, Array.isArray(gaveUp) && gaveUp.includes(sale.id), sale.status === "void");
  if (state.kind === "sent")
    return (
      <p className="etims-line" data-etims="sent">
        {`${t("etimsCuNumber")}: ${state.cu_invoice_no}`}
      </p>
    );
  return (
    <div className="etims-line no-print" data-etims={state.kind}>
      <span>{`${t("etimsStatus")}: ${etimsStateText(state, t)}`}</span>
      {account && sale.status === "open" ? (
        <Button
          kind="secondary"
          disabled={busy}
          onClick={() => {
            setBusy(true);
            void sendNow(sale.id)
              .then((sent) => sent > 0 && toast.success(t("etimsSentNow")))
              .finally(() => setBusy(false));
          }}
        >
          {t("etimsSendNow")}
        </Button>
      ) : null}
    </div>
  );
}
