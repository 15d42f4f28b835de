// The customer page: who they are, what they owe and since when, the reminder, the statement
// and everything they bought and paid.
import { useState } from "react";
import { Pencil } from "lucide-react";
import { useNavigate, useParams } from "react-router";
import { useBusiness, useRole } from "../data/live";
import { reminderText, statementText } from "../lib/customers";
import { useLanguage } from "../lib/i18n/store";
import { useT } from "../lib/i18n/useT";
import { formatMoney } from "../lib/money";
import { ownValue } from "../lib/own";
import { whatsappLink } from "../lib/region";
import { recordCustomerPayment } from "../lib/selling";
import { Button, ButtonLink, EmptyState, PageSkeleton } from "../ui/kit";
import { PageHeader } from "../ui/page-header";
import { AccountActions, AccountTiles } from "../ui/customers/AccountTiles";
import { CustomerForm } from "../ui/customers/CustomerForm";
import { CustomerHistory } from "../ui/customers/CustomerHistory";
import { ReceivePaymentSheet } from "../ui/customers/ReceivePaymentSheet";
import { ReminderCard } from "../ui/customers/ReminderCard";
import { useCustomerAccount } from "../ui/customers/use-account";
import "../ui/customers/customers.css";

export default function CustomerPage() {
  const t = useT();
  const language = useLanguage();
  const navigate = useNavigate();
  const { id = "" } = useParams();
  const business = useBusiness();
  const owner = useRole() === "owner";
  const { loaded, customer, balance, timeline, history, due } = useCustomerAccount(id);
  const [editing, setEditing] = useState(false);
  const [receiving, setReceiving] = useState(false);
  // The sheets are made when first asked for: opening the page stays quick.
  const [made, setMade] = useState({ edit: false, receive: false });
  const openEdit = () => (setMade((m) => ({ ...m, edit: true })), setEditing(true));
  const openReceive = () => (setMade((m) => ({ ...m, receive: true })), setReceiving(true));

  if (!loaded || business === undefined) return <PageSkeleton />;
  if (!customer)
    return (
      <section className="page customer-page">
        <PageHeader title={t("headCustomersId")} back="/customers" />
        <EmptyState title={t("notFound")} />
      </section>
    );

  const currency = business?.currency;
  const money = (x: number) => formatMoney(x, currency);
  const fields = (business?.customer_fields ?? []).filter((f) => ownValue(customer.custom, f.id));
  const level = business?.price_levels?.find((l) => l.id === customer.price_level);
  const shop = { name: business?.name ?? "", phone: business?.phone ?? "", currency };

  return (
    <section className="page customer-page" data-customer={customer.id}>
      <PageHeader
        title={customer.name}
        back="/customers"
        action={
          <Button kind="secondary" className="btn-small" title={t("editCustomer")} onClick={openEdit}>
            <Pencil aria-hidden="true" /> {t("edit")}
          </Button>
        }
      />
      <div className="customer-facts">
        {customer.phone && <p className="customer-phone">{customer.phone}</p>}
        {fields.map((f) => (
          <p key={f.id} className="customer-field">
            {f.label}: {ownValue(customer.custom, f.id)}
          </p>
        ))}
        {customer.notes && <p className="customer-notes">{customer.notes}</p>}
      </div>

      <AccountTiles customer={customer} balance={balance} owner={owner} levelName={level?.name} money={money} />
      <AccountActions customer={customer} onReceive={openReceive} />

      {balance > 0 && <ReminderCard customer={customer} text={reminderText(customer, shop, balance, due, t, language)} />}

      {owner && timeline.length > 0 && (
        <section className="customer-statement" aria-labelledby="customer-statement-title">
          <h2 id="customer-statement-title">{t("stmtTitle")}</h2>
          <div className="customer-statement-actions">
            <a className="btn btn-secondary" href={whatsappLink(customer.phone, statementText(shop, customer, timeline, t, language))} target="_blank" rel="noreferrer">
              {t("stmtSend")}
            </a>
            <ButtonLink kind="secondary" to={`/statement/${customer.id}`}>
              {t("stmtView")}
            </ButtonLink>
          </div>
        </section>
      )}

      <CustomerHistory customerId={customer.id} items={history} money={money} owner={owner} />

      {made.edit && <CustomerForm open={editing} onOpenChange={setEditing} record={customer} onDeleted={() => navigate("/customers", { replace: true })} />}
      {made.receive && (
        <ReceivePaymentSheet
          open={receiving}
          onOpenChange={setReceiving}
          title={t("receivePayment")}
          owed={Math.max(balance, 0)}
          scanToPay
          onSave={(entry) => recordCustomerPayment(customer.id, entry)}
        />
      )}
    </section>
  );
}
