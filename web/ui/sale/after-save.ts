// What follows a saved sale: the tax invoice, the receipt on paper, digital receipts. None of it
// can undo or hold up the sale; a printer that does not answer is a toast only.
import { toast } from "sonner";
import { scheduleSync } from "../../data/sync-hook";
import { isDesktopShell } from "../../native";
import { printAfterSale } from "../../printing/print";
import type { Translate } from "../../printing/receipt-lines";
import { getReceiptChannels, queueEtims, queueReceipt, sendQueuedReceipts } from "../../lib/sale-screen/pending";
import type { Sale } from "../../lib/selling/types";

export interface AfterSale {
  etims: boolean;
  print: boolean;
  /** The cash handed over now, for the cash drawer. */
  cash: number;
  receipts: { email: string; whatsapp: string } | null;
  t: Translate;
  language: string;
}

/** Runs the steps in order; the answer says whether the sale page should ask to send by hand. */
export async function afterSale(sale: Sale, plan: AfterSale): Promise<{ handPrompt: boolean }> {
  if (plan.etims) {
    await queueEtims(sale).catch(() => {});
    scheduleSync(500);
  }
  if (plan.print) {
    void printAfterSale(sale.id, plan.cash, plan.t, plan.language).then((ok) => {
      if (!ok) toast.error(plan.t(isDesktopShell() ? "hwPrintFailed" : "prnFailed"));
    });
  }
  let handPrompt = false;
  if (plan.receipts) {
    try {
      if (plan.receipts.email) await queueReceipt(sale, "email", plan.receipts.email);
      if (plan.receipts.whatsapp) {
        if ((await getReceiptChannels()).whatsapp) await queueReceipt(sale, "whatsapp", plan.receipts.whatsapp);
        else handPrompt = true;
      }
      scheduleSync(500);
      await sendQueuedReceipts();
    } catch {
      // a receipt that could not be queued is sent from the sale page
    }
  }
  return { handPrompt };
}
