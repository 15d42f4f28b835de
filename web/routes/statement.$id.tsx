// A customer's statement with its running balance: on screen, on paper (the page or the receipt
// printer) and as a WhatsApp message. For the owner only.
import { useState } from "react";
import { useParams } from "react-router";
import { useBusiness, useMeta, useRole } from "../data/live";
import { useFeature } from "../data/remote-config";
import { statementText } from "../lib/customers";
import { useLanguage } from "../lib/i18n/store";
import { useT } from "../lib/i18n/useT";
import { formatPhone, whatsappLink } from "../lib/region";
import { printLines, printingOffered, printPage } from "../printing/print";
import { statementReceiptLines } from "../printing/statement-lines";
import { Button, EmptyState, PageSkeleton, toast } from "../ui/kit";
import { PageHeader } from "../ui/page-header";
import { StatementCard } from "../ui/customers/StatementCard";
import { useCustomerAccount } from "../ui/customers/use-account";
import "../ui/customers/customers.css";

export default function StatementPage() {
  const t = useT();
  const language = useLanguage();
  const { id = "" } = useParams();
  const role = useRole();
  const business = useBusiness();
  const printer = useMeta("printer");
  const { loaded, customer, timeline } = useCustomerAccount(id);
  const bluetooth = useFeature("bluetooth_print");
  const [printing, setPrinting] = useState(false);

  if (role === undefined || business === undefined || (role === "owner" && !loaded)) return <PageSkeleton />;
  const back = customer ? `/customers/${customer.id}` : "/customers";
  if (role !== "owner")
    return (
      <section className="page statement-page">
        <PageHeader title={t("headStatementId")} back={back} />
        <EmptyState title={t("ownerOnly")} />
      </section>
    );
  if (!customer)
    return (
      <section className="page statement-page">
        <PageHeader title={t("headStatementId")} back="/customers" />
        <EmptyState title={t("notFound")} />
      </section>
    );

  const shop = { name: business?.name ?? "", phone: formatPhone(business?.phone, business?.settings?.country), currency: business?.currency };
  const receiptPrinter = Boolean(printer) && printingOffered(() => bluetooth);
  const toReceiptPrinter = async () => {
    setPrinting(true);
    try {
      await printLines(statementReceiptLines(shop, customer, timeline, t, language));
      toast.success(t("stmtPrinted"));
    } catch {
      toast.error(t("stmtPrintFailed"));
    } finally {
      setPrinting(false);
    }
  };

  return (
    <section className="page statement-page">
      <PageHeader title={t("headStatementId")} back={back} />
      <StatementCard business={shop} customer={customer} timeline={timeline} />
      <div className="page-actions no-print">
        <a className="btn btn-primary" href={whatsappLink(customer.phone, statementText(shop, customer, timeline, t, language))} target="_blank" rel="noreferrer">
          {t("stmtSend")}
        </a>
        <Button kind="secondary" onClick={printPage}>
          {t("printOrPdf")}
        </Button>
        {receiptPrinter && (
          <Button kind="secondary" disabled={printing} onClick={() => void toReceiptPrinter()}>
            {t("stmtPrintReceipt")}
          </Button>
        )}
      </div>
    </section>
  );
}
