// The till: a cart of lines, the customer, the payment and the extras, saved through the selling
// actions. On a wide screen it stays open and clears itself for the next customer.
//
// Each part keeps its own state in its own file: what the till reads (till.ts), the customer, the
// cart with its lines and totals, the payment, who served, the delivery, parked carts and
// layaways (parking.tsx), the starts from a quote or booking (starters.ts), the sheets and the
// save. This screen only puts them together, in the phone's order or the desk's two columns.
import { Field } from "../kit";
import { PageHeader } from "../page-header";
import type { SaleSearch } from "../../lib/sale-screen";
import { useCart, useLevelPrices } from "./cart";
import { CartLines } from "./CartLines";
import { CustomerButton, useTillCustomer } from "./customer";
import { DeliveryPart, useTillDelivery } from "./delivery";
import { useTillMessage } from "./message";
import { AsideButtons, ParkedButton, ParkingSheets, useParking } from "./parking";
import { GiftCardPart, PaymentPart, useTillPayment } from "./payment";
import { AddButtons, QuickPicks } from "./QuickPicks";
import { LastSale, SaveBar, useSave } from "./save";
import { ServedByPart, useServedBy } from "./served-by";
import { useStarters } from "./starters";
import { TillSheets, useTillSheets } from "./TillSheets";
import { TillShelf } from "./TillShelf";
import { useTill } from "./till";
import { Totals } from "./Totals";
import { VoiceButton } from "./VoiceButton";
import "./sale.css";

export function SaleScreen({ search }: { search: SaleSearch }) {
  const till = useTill(search);
  const message = useTillMessage();
  const chosen = useTillCustomer(search, till);
  // Effects run in the order the parts are used here: scans first, then the starters, then
  // the prices of the customer's level, so that every line comes in before it is repriced.
  const cart = useCart(till, chosen.level, message);
  const served = useServedBy(till);
  const delivery = useTillDelivery(till, chosen);
  useStarters(search, till, { chosen, cart, served, delivery });
  const payment = useTillPayment(search, till, cart.totals);
  useLevelPrices(cart, chosen.level, till.productMap);
  const sheets = useTillSheets();
  const parking = useParking();
  const save = useSave(search, till, { message, chosen, cart, payment, served, delivery, sheets });

  const { t, kind, editing } = till;
  const title = editing ? t("quoteEdit") : kind === "quote" ? t("newQuote") : t("newSale");
  const parts = { till, cart, message };
  const customerButton = <CustomerButton till={till} customer={chosen} onOpen={() => sheets.setCustomerOpen(true)} />;
  const cartBlock = <CartLines till={till} cart={cart} onOpen={sheets.setEditIndex} />;
  const totalsBlock = <Totals till={till} cart={cart} onSaleDiscount={() => sheets.setDiscountFor("sale")} />;
  const paymentBlock = <PaymentPart till={till} payment={payment} message={message} />;
  const servedBlock = <ServedByPart till={till} served={served} />;
  const deliveryBlock = <DeliveryPart till={till} delivery={delivery} />;
  const notesField = <Field label={t("notes")} value={cart.notes} onChange={cart.setNotes} placeholder={t("saleNotesHint") || undefined} optional />;
  const asideButtons = <AsideButtons {...parts} parking={parking} />;
  const parkedButton = <ParkedButton till={till} parking={parking} />;
  const saveBar = <SaveBar till={till} message={message} save={save} total={cart.totals.total} />;
  // A spoken sale adds to the cart as taps would, and names the customer when one was said.
  const voiceButton = (
    <VoiceButton
      products={till.products ?? []}
      customers={till.customers ?? []}
      onCustomer={(id) => {
        chosen.choose(id);
        message.clear();
      }}
      onLines={cart.addSpoken}
    />
  );
  const sheetsBlock = (
    <>
      <TillSheets {...parts} chosen={chosen} sheets={sheets} />
      <ParkingSheets {...parts} chosen={chosen} payment={payment} parking={parking} />
      <GiftCardPart till={till} payment={payment} message={message} total={cart.totals.total} />
    </>
  );
  const marks = { "data-page": "sale", "data-ready": till.ready ? "" : undefined, "data-takes-scans": cart.takesScans ? "" : undefined };

  if (till.wide) {
    return (
      <section className="page sale-screen sale-wide" {...marks}>
        <div className="till-left">
          <PageHeader
            title={title}
            back="/sales"
            action={
              <>
                {parkedButton}
                {voiceButton}
              </>
            }
          />
          <TillShelf
            products={till.products ?? []}
            lines={cart.lines}
            stock={till.stock}
            level={chosen.level}
            currency={till.currency}
            showStock={till.isSale}
            onPick={cart.add}
            variantsOn={till.variantsOn}
            onPickGroup={sheets.setVariantGroup}
            onScan={() => sheets.setScanOpen(true)}
            onCode={cart.addTypedCode}
            onOtherItem={() => sheets.setOtherOpen(true)}
          />
        </div>
        <aside className="till-panel" aria-label={t("dkTillSale")}>
          <LastSale till={till} save={save} empty={!cart.lines.length} />
          {customerButton}
          {cart.lines.length ? cartBlock : <p className="hint">{t("dkTillEmpty")}</p>}
          <div className="till-scroll">
            {paymentBlock}
            {servedBlock}
            {deliveryBlock}
            {notesField}
            {asideButtons}
          </div>
          {totalsBlock}
          {saveBar}
        </aside>
        {sheetsBlock}
      </section>
    );
  }

  return (
    <section className="page sale-screen" {...marks}>
      <PageHeader title={title} back="/sales" />
      {parkedButton}
      {voiceButton}
      {customerButton}
      {servedBlock}
      <QuickPicks till={till} cart={cart} onGroup={sheets.setVariantGroup} />
      {cartBlock}
      <AddButtons till={till} onPicker={() => sheets.setPickerOpen(true)} onScan={() => sheets.setScanOpen(true)} onOther={() => sheets.setOtherOpen(true)} />
      {totalsBlock}
      {deliveryBlock}
      {paymentBlock}
      {notesField}
      {asideButtons}
      {saveBar}
      {sheetsBlock}
    </section>
  );
}
