// What can be done with a sale below its card: payments, sending, printing, returns, cancelling.
import { useEffect, useState } from "react";
import { useAccount } from "../../data/account/session";
import { useFeature } from "../../data/remote-config";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { isGiftCardSale, type SalePaymentState } from "../../lib/money";
import { whatsappLink } from "../../lib/region";
import { recordSalePayment } from "../../lib/selling";
import type { Sale } from "../../lib/selling/types";
import { isDesktopShell } from "../../native";
import { receiptLink } from "../../printing/digital-receipts";
import { canPrint, printingOffered, printPage, printSale } from "../../printing/print";
import { readPrinterSetting } from "../../printing/printer-setting";
import { saleReceiptText, shareReceiptImage } from "../../printing/receipt-share";
import type { ReceiptData } from "../../printing/receipt-lines";
import { Button, ButtonLink, toast } from "../kit";
import { ReceivePaymentSheet } from "../customers/ReceivePaymentSheet";
import { SaleDeliveries } from "../deliveries/SaleDeliveries";

export interface SaleActionProps {
  sale: Sale;
  data: ReceiptData;
  state: SalePaymentState;
  owner: boolean;
  phone: string;
  send: boolean;
  onReturn: () => void;
  onCancel: () => void;
}

function usePrinting(): boolean {
  const bluetooth = useFeature("bluetooth_print");
  const offered = printingOffered((key) => key === "bluetooth_print" && bluetooth);
  const [able, setAble] = useState(false);
  useEffect(() => {
    let live = true;
    if (offered) void canPrint().then((ok) => live && setAble(ok), () => {});
    return () => {
      live = false;
    };
  }, [offered]);
  return offered && able;
}

export function SaleActions(props: SaleActionProps) {
  const t = useT();
  const language = useLanguage();
  const { sale, data, state, owner } = props;
  const returnsOn = useFeature("returns");
  const pictureOn = useFeature("receipt_picture");
  const printing = usePrinting();
  const receiptsOn = useFeature("digital_receipts");
  const account = useAccount();
  const [receiving, setReceiving] = useState(false);
  const link = receiptsOn && account && sale.receipt_token ? receiptLink(sale.receipt_token) : "";
  const message = saleReceiptText(data, t, language) + (link ? `\n\n${t("receiptLinkLine", { link })}` : "");
  const open = sale.status === "open";
  const quote = sale.kind === "quote";

  const print = async () => {
    if (await printSale(sale.id, t, language)) {
      toast.success(t("prnPrinted"));
      return;
    }
    const printer = await readPrinterSetting().catch(() => undefined);
    if (isDesktopShell()) toast.error(t(printer ? "hwProblemUnreachable" : "hwDrawerNeedsPrinter"));
    else toast.error(printer ? `${t("prnFailed")} ${t("prnReconnect")}` : t("prnReconnect"));
  };
  const copyLink = () => {
    // Where the clipboard is refused, the link itself is shown so that it can be copied by hand.
    const shown = () => toast(link, { duration: 15_000 });
    if (!navigator.clipboard?.writeText) return shown();
    navigator.clipboard.writeText(link).then(() => toast.success(t("receiptLinkCopied")), shown);
  };
  const share = async () => {
    try {
      if ((await shareReceiptImage(data, t, language)) === "downloaded") toast.success(t("receiptDownloaded"));
    } catch {
      toast.error(t("shareFailed"));
    }
  };

  return (
    <div className="sale-actions no-print">
      {owner && quote && open ? (
        <ButtonLink to={`/sales/new?edit=${encodeURIComponent(sale.id)}`} kind="secondary">
          {t("quoteEdit")}
        </ButtonLink>
      ) : null}
      {quote && open ? <ButtonLink to={`/sales/new?quote=${encodeURIComponent(sale.id)}`}>{t("convertToSale")}</ButtonLink> : null}
      {state.outstanding > 0 ? (
        sale.customer_id ? (
          <ButtonLink to={`/customers/${encodeURIComponent(sale.customer_id)}`}>{t("receivePayment")}</ButtonLink>
        ) : (
          <Button onClick={() => setReceiving(true)}>{t("receivePayment")}</Button>
        )
      ) : null}
      <SaleDeliveries sale={sale} />
      {props.send ? <p className="sale-send-prompt">{t("receiptSendPrompt")}</p> : null}
      <a className={`btn ${props.send ? "btn-whatsapp" : "btn-secondary"}`} href={whatsappLink(props.phone, message)} target="_blank" rel="noopener noreferrer">
        {t("sendWhatsapp")}
      </a>
      {link ? (
        <Button kind="secondary" onClick={copyLink}>
          {t("receiptCopyLink")}
        </Button>
      ) : null}
      {pictureOn ? (
        <Button kind="secondary" onClick={() => void share()}>
          {t("sharePicture")}
        </Button>
      ) : null}
      {printing ? (
        <Button kind="secondary" onClick={() => void print()}>
          {t("prnPrint")}
        </Button>
      ) : null}
      <Button kind="secondary" onClick={printPage}>
        {t("printOrPdf")}
      </Button>
      {owner && returnsOn && open && sale.kind === "sale" && !isGiftCardSale(sale) ? (
        <Button kind="secondary" onClick={props.onReturn}>
          {t("returnItems")}
        </Button>
      ) : null}
      {owner && sale.status !== "void" ? (
        <Button kind="danger" onClick={props.onCancel}>
          {t(quote ? "cancelQuote" : "cancelSale")}
        </Button>
      ) : null}
      {!sale.customer_id ? (
        <ReceivePaymentSheet
          open={receiving}
          onOpenChange={setReceiving}
          title={t("receivePayment")}
          owed={state.outstanding}
          upToOwed
          onSave={(entry) => recordSalePayment(sale.id, entry)}
        />
      ) : null}
    </div>
  );
}
