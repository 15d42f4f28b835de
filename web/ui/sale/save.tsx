// Saving: the checks, the sale or quote written by the selling actions, what follows a sale
// (tax invoice, receipts), and then the sale's page or, on a wide screen, a clear till.
import { useEffect, useRef, useState } from "react";
import { Link, useNavigate } from "react-router";
import { Button, isSheetOpen, showSavedMoment, toast } from "../kit";
import { holdLiveChanges } from "../../data/live";
import { businessSetting } from "../../data/business";
import { editQuote, makeSale } from "../../lib/selling";
import { printingOffered } from "../../printing/print";
import { checkSave, endOfDay, joinLocal, saleActivity, soldSerials, wholeAtLeastZero, type SaleSearch } from "../../lib/sale-screen";
import { explainGiftFailure, giftProblemOf, giftProblemText } from "../gift-cards/texts";
import { afterSale } from "./after-save";
import type { Cart } from "./cart";
import type { TillCustomer } from "./customer";
import type { TillDelivery } from "./delivery";
import { messageText, showsKey, type TillMessage } from "./message";
import { freshPayment, type TillPayment } from "./payment";
import { hasSoldBefore } from "./sales-if";
import type { ServedBy } from "./served-by";
import type { Till } from "./till";
import type { Sheets } from "./TillSheets";

/** A save that takes longer than this shows its button as busy. */
const SHOW_BUSY_AFTER_MS = 300;

interface Parts {
  message: TillMessage;
  chosen: TillCustomer;
  cart: Cart;
  payment: TillPayment;
  served: ServedBy;
  delivery: TillDelivery;
  sheets: Sheets;
}

export function useSave(search: SaleSearch, till: Till, parts: Parts) {
  const navigate = useNavigate();
  const { message, chosen, cart, payment, served, delivery } = parts;
  const { t, language, money, business, kind, isSale, editing, sales, returns, balances } = till;
  const { customer, customerId } = chosen;
  const { lines, saleOff, notes, totals } = cart;
  const { pay, card, giftPart, toPay } = payment;
  const { error, creditWarned, setError, setCreditWarned } = message;
  const [saving, setSaving] = useState(false);
  // The guard against a second save is a ref: drawing the whole till as busy before every write
  // would cost as much as the write. The button shows busy only when a save takes long.
  const savingRef = useRef(false);
  const [lastSale, setLastSale] = useState<{ id: string; number: string; total: number } | null>(null);

  /** The till made ready for the next customer, whose lines may be in the cart already. */
  const resetTill = () => {
    cart.setSaleOff(null);
    chosen.setCustomerId(null);
    chosen.setWalkInName("");
    cart.setNotes("");
    payment.setPay(freshPayment({}, Date.now()));
    payment.setCard(null);
    setCreditWarned(null);
    setError(null);
    delivery.reset();
    requestAnimationFrame(() => document.querySelector<HTMLInputElement>(".sale-screen input[type=search]")?.focus());
  };

  const save = async () => {
    if (savingRef.current) return;
    // Unknown until the balances have loaded; the checks wait for it rather than read 0.
    const balance = !customer ? 0 : balances ? (balances.customers.get(customer.id)?.balance ?? 0) : undefined;
    const check = checkSave({
      kind,
      lines,
      saleOff: till.discountsOn ? saleOff : null,
      discountsOn: till.discountsOn,
      cap: till.cap,
      mode: pay.mode,
      paidText: pay.paidText,
      toPay,
      mayCredit: till.mayCredit,
      customer,
      balance,
      creditLimitsOn: till.creditLimitsOn,
      isHelper: till.role === "helper",
      creditBlock: Boolean(businessSetting(business, "credit_block")),
      creditWarned,
      serialsOn: till.serialsOn,
      products: till.productMap,
      // Walks every sale, so only when serial numbers are checked at all, and only once read.
      soldSerials: !till.serialsOn ? new Set<string>() : sales && returns ? soldSerials(sales, returns) : undefined,
      deliveryOn: till.deliveriesOn && delivery.deliveryOn,
      deliveryPlace: delivery.delivery.place,
      formatMoney: money,
    });
    if (!check.ok) {
      setError(check.error);
      if (check.creditWarning) setCreditWarned(check.creditWarning);
      delivery.setPlaceError(check.field === "place");
      return;
    }
    // Setting it when it is already clear would draw the whole till again before the write.
    if (delivery.placeError) delivery.setPlaceError(false);
    savingRef.current = true;
    const busy = setTimeout(() => setSaving(true), SHOW_BUSY_AFTER_MS);
    // The screens follow the save once it is shown as saved, not in the middle of its write.
    const release = holdLiveChanges();
    try {
      const saleDiscount = till.discountsOn ? totals.saleDiscount : 0;
      const customerName = customer?.name ?? chosen.walkInName.trim();
      if (editing && search.edit) {
        const quote = await editQuote(search.edit, {
          customer_id: customerId,
          customer_name: customerName,
          items: check.lines,
          notes,
          discount: saleDiscount || null,
          discount_reason: saleDiscount ? saleOff?.reason ?? "" : null,
        });
        showSavedMoment(t("savedQuote"), money(quote.total));
        toast.success(t("quoteUpdated"));
        navigate(`/sales/${quote.id}`, { replace: true });
        return;
      }
      const firstSale = isSale && (sales ? !sales.some((s) => s.kind === "sale") : hasSoldBefore() === false);
      const linesOnScreen = lines;
      const chosenOff = saleOff;
      const { servedName, servedMember } = served;
      const place = delivery.delivery;
      // The desk stays on the till for the next customer, who may be scanned in while this sale
      // is written and its receipt printed: what comes in meanwhile goes into a cart of its own,
      // and the sale's lines leave once it is saved. A sale that fails keeps them.
      const staying = till.wide && isSale && !search.quote && !search.booking && !search.mpesa && search.paid == null;
      if (staying) cart.holdForSale(linesOnScreen);
      const sale = await makeSale({
        kind,
        customer_id: customerId,
        customer_name: customerName,
        items: check.lines,
        served_by: till.staffOn ? servedName : undefined,
        served_by_id: till.staffOn && servedName.trim() ? (servedMember?.id ?? null) : null,
        from_booking_id: isSale ? (search.booking ?? null) : null,
        from_quote_id: isSale ? (search.quote ?? null) : null,
        delivery:
          isSale && till.deliveriesOn && delivery.deliveryOn
            ? {
                place: place.place.trim(),
                rider: place.rider,
                phone: place.phone,
                due_at: joinLocal(place.date, place.time),
                containers_out: wholeAtLeastZero(place.containersOut),
                containers_in: wholeAtLeastZero(place.containersIn),
              }
            : null,
        due_date: endOfDay(pay.dueDay),
        notes,
        paid: check.paid,
        method: pay.method,
        reference: pay.reference.trim(),
        discount: saleDiscount || null,
        discount_reason: saleDiscount ? chosenOff?.reason ?? "" : null,
        gift_card: card ? { id: card.id, amount: giftPart } : null,
        activity: isSale ? (s) => saleActivity(s, linesOnScreen, chosenOff, till.productMap, chosen.level, money) : undefined,
      });
      showSavedMoment(t(!isSale ? "savedQuote" : firstSale ? "savedFirstSale" : "savedSale"), money(sale.total), firstSale);
      release();
      if (staying) {
        setLastSale({ id: sale.id, number: sale.number, total: sale.total });
        cart.releaseSale(true);
        resetTill();
      }
      let handPrompt = false;
      if (isSale) {
        const signedIn = Boolean(till.userId);
        const receiptsTo =
          till.digitalReceiptsOn && customer && signedIn
            ? {
                email: businessSetting(business, "auto_receipt_email") && customer.email ? customer.email : "",
                whatsapp: businessSetting(business, "auto_receipt_whatsapp") && customer.phone ? customer.phone : "",
              }
            : null;
        ({ handPrompt } = await afterSale(sale, {
          etims: till.etimsOn && businessSetting(business, "etims_on") && till.account != null,
          print: printingOffered((key) => key === "bluetooth_print" && till.btPrint) && till.printer != null,
          cash: pay.method === "cash" ? check.paid : 0,
          receipts: receiptsTo && (receiptsTo.email || receiptsTo.whatsapp) ? receiptsTo : null,
          t: t as never,
          language,
        }));
      }
      if (handPrompt || !staying) navigate(`/sales/${sale.id}${handPrompt ? "?send=true" : ""}`, { replace: true });
    } catch (e) {
      const text = e instanceof Error ? e.message : String(e);
      const problem = giftProblemOf(text);
      if (problem) {
        // The card is taken off, and the message says what is wrong with it.
        const check = await explainGiftFailure(problem, card?.id ?? null, giftPart);
        payment.setCard(null);
        setError({ text: giftProblemText(check, t, language, money) });
      } else {
        setError({ text });
      }
    } finally {
      cart.releaseSale(false);
      release();
      clearTimeout(busy);
      savingRef.current = false;
      setSaving(false);
    }
  };

  const saveRef = useRef(save);
  saveRef.current = save;
  // A save that waited for the customer's balance goes on once it is known, unless the cart
  // was touched meanwhile (which clears the message).
  const waitingForBalance = showsKey(error, "creditBalanceWait");
  useEffect(() => {
    if (balances && waitingForBalance) void saveRef.current();
  }, [balances, waitingForBalance]);
  // Likewise a save whose serial numbers waited for the sales to be read.
  const waitingForSales = showsKey(error, "serialsWait");
  const salesRead = sales !== undefined && returns !== undefined;
  useEffect(() => {
    if (salesRead && waitingForSales) void saveRef.current();
  }, [salesRead, waitingForSales]);
  const { setCustomerOpen } = parts.sheets;
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      // A sheet in front of the till keeps its keys to itself.
      if (isSheetOpen()) return;
      if (e.key === "F9" || (e.key === "Enter" && (e.ctrlKey || e.metaKey))) {
        e.preventDefault();
        void saveRef.current();
      } else if (e.key === "F4") {
        e.preventDefault();
        setCustomerOpen(true);
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [setCustomerOpen]);

  return { save, saving, lastSale };
}

export type Save = ReturnType<typeof useSave>;

/** The message of the last try and the save button, with the total. */
export function SaveBar({ till, message, save, total }: { till: Till; message: TillMessage; save: Save; total: number }) {
  const { t } = till;
  const shownError = messageText(message.error, t);
  const saveLabel =
    message.creditWarned && showsKey(message.error, "creditOverWarn")
      ? t("creditSaveAnyway")
      : t(till.editing ? "quoteSaveChanges" : till.kind === "quote" ? "saveQuote" : "saveSale");
  return (
    <div className="sale-save-bar">
      {shownError ? (
        <p role="alert" className="form-error sale-error">
          {shownError}
        </p>
      ) : null}
      <Button onClick={() => void save.save()} disabled={save.saving} className="sale-save">
        {saveLabel} · {till.money(total)}
        {till.wide ? <kbd>F9</kbd> : null}
      </Button>
    </div>
  );
}

/** The wide till's word on the sale it saved last, while the cart is empty. */
export function LastSale({ till, save, empty }: { till: Till; save: Save; empty: boolean }) {
  const { lastSale } = save;
  if (!lastSale || !empty) return null;
  return (
    <p className="till-last" role="status">
      {till.t("dkTillLast", { number: lastSale.number, amount: till.money(lastSale.total) })} <Link to={`/sales/${lastSale.id}`}>{till.t("dkTillView")}</Link>
    </p>
  );
}
