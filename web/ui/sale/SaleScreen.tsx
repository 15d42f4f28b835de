// The till: a cart of lines, the customer, the payment and the extras, saved through the selling
// actions. On a wide screen it stays open and clears itself for the next customer.
import { memo, useCallback, useEffect, useMemo, useRef, useState } from "react";
import { Link, useNavigate, useSearchParams } from "react-router";
import { Minus, Plus } from "lucide-react";
import { Button, Field, Sheet, SwitchRow, ToggleChip, isSheetOpen, showSavedMoment, toast, useWideScreen } from "../kit";
import { PageHeader } from "../page-header";
import { useT } from "../../lib/i18n/useT";
import { useLanguage } from "../../lib/i18n/store";
import {
  useAppointments,
  useBalances,
  useBusiness,
  holdLiveChanges,
  useCustomers,
  useDeliveries,
  useMayDo,
  useMeta,
  useProducts,
  useRole,
  useStockLevels,
  useUserName,
} from "../../data/live";
import { useAccountUserId } from "../../data/account-hook";
import { useAccount } from "../../data/account/session";
import { useFeature, useToolOn } from "../../data/remote-config";
import { businessSetting } from "../../data/business";
import { formatMoney, levelPrice, roundMoney, type UnitChoice } from "../../lib/money";
import { editQuote, makeSale, type Sale, type SaleReturn } from "../../lib/selling";
import { printingOffered } from "../../printing/print";
import { clearField, listenForWedgeScans } from "../../lib/scanning";
import { BarcodeScanner, ScanButton } from "../scanning";
import {
  addByBarcode,
  addToCart,
  applyLineDiscount,
  baseUnit,
  cartTotals,
  checkSave,
  defaultDueDay,
  editLine,
  endOfDay,
  fromBooking,
  fromQuote,
  helperDiscountCap,
  helperDiscountCheck,
  joinLocal,
  lineGross,
  modeFromPaid,
  otherItemLine,
  parkLabel,
  parkSale,
  parkedSummary,
  quickPickProducts,
  readParked,
  repriceLines,
  saleActivity,
  saleMode,
  soldSerials,
  stepDown,
  stepUp,
  stockShortfall,
  unparkSale,
  wholeAtLeastZero,
  inCart,
  itemOffers,
  saleOffers,
  type SavedDiscount,
  type CartLine,
  type CartProduct,
  type DiscountChoice,
  type Message,
  type SaleSearch,
} from "../../lib/sale-screen";
import { afterSale } from "./after-save";
import { PaymentBlock, type PaymentState } from "./PaymentBlock";
import { CustomerPicker } from "../customers/CustomerPicker";
import { DiscountSheet, LineSheet, OtherItemSheet, ProductPicker, type CustomerRow } from "./sheets";
import { TillShelf } from "./TillShelf";
import { VariantSheet } from "../variants/VariantSheet";
import { variantPickerRows, type PickerRow } from "../../lib/variants";
import { hasSoldBefore, useReturnsIf, useSalesIf } from "./sales-if";
import { useScansBeforeList } from "./early-scans";
import { GiftCardSheet, type AppliedCard } from "./GiftCardSheet";
import { VoiceButton } from "./VoiceButton";
import { addSpokenLines } from "../../lib/sale-screen/voice";
import { LayawaySheet } from "../layaway/LayawaySheet";
import { activeStaff, staffMemberOf, type StaffMember } from "../../lib/staff/pay";
import { DeliveryFields, NO_DELIVERY_FIELDS, type DeliveryFieldValues } from "../deliveries/DeliveryFields";
import { lastDeliveryPlace } from "../../lib/deliveries/records";
import { explainGiftFailure, giftProblemOf, giftProblemText } from "../gift-cards/texts";
import "./sale.css";

type ShownError = Message | { text: string };

const NO_DELIVERY = NO_DELIVERY_FIELDS;
/** A save that takes longer than this shows its button as busy. */
const SHOW_BUSY_AFTER_MS = 300;

function freshPayment(search: SaleSearch, now: number): PaymentState {
  return { mode: "full", paidText: search.paid != null ? String(search.paid) : "", method: search.mpesa ? "mpesa" : "cash", reference: search.mpesa ?? "", dueDay: defaultDueDay(now) };
}

export function SaleScreen({ search }: { search: SaleSearch }) {
  const t = useT();
  const language = useLanguage();
  const navigate = useNavigate();
  const [, setParams] = useSearchParams();
  const wide = useWideScreen();

  const business = useBusiness();
  const role = useRole();
  const userName = useUserName();
  const userId = useAccountUserId();
  // Tax invoices are sent from an account; a guest session does not count.
  const account = useAccount();
  const products = useProducts() as CartProduct[] | undefined;
  const customers = useCustomers() as CustomerRow[] | undefined;
  const appointments = useAppointments();
  const deliveries = useDeliveries();
  const stock = useStockLevels();
  const balances = useBalances();
  const parkedRaw = useMeta("parked_sales");
  const printer = useMeta("printer");
  const mayCredit = useMayDo("credit");
  const mayPrice = useMayDo("prices");

  // The quotes tool carries its feature key as well as the business module.
  const quotesOn = useToolOn("quotes");
  const priceLevelsOn = useFeature("price_levels");
  const creditLimitsOn = useFeature("credit_limits");
  const discountsOn = useFeature("discounts");
  const parkOn = useFeature("park_sale");
  const etimsOn = useFeature("etims");
  const digitalReceiptsOn = useFeature("digital_receipts");
  const giftCardsOn = useFeature("gift_cards");
  const layawayOn = useFeature("layaway");
  const btPrint = useFeature("bluetooth_print");
  const staffOn = useToolOn("staff");
  const deliveriesOn = useToolOn("deliveries");
  const serialsOn = useToolOn("serials");
  const variantsOn = useToolOn("variants");
  const sales = useSalesIf(!wide || Boolean(search.quote || search.edit) || serialsOn) as Sale[] | undefined;
  const returns = useReturnsIf(serialsOn) as SaleReturn[] | undefined;

  const isOwner = role === "owner";
  const { kind, editing } = saleMode(search, quotesOn, isOwner);
  const isSale = kind === "sale";
  const currency = business?.currency ?? "";
  const money = useCallback((x: number) => formatMoney(x, currency || undefined), [currency]);

  const [customerId, setCustomerId] = useState<string | null>(search.customer ?? null);
  const [walkInName, setWalkInName] = useState("");
  const [lines, setLines] = useState<CartLine[]>([]);
  const [saleOff, setSaleOff] = useState<DiscountChoice | null>(null);
  const [pay, setPay] = useState<PaymentState>(() => freshPayment(search, Date.now()));
  const [notes, setNotes] = useState("");
  const [servedBy, setServedBy] = useState("");
  const [deliveryOn, setDeliveryOn] = useState(false);
  const [delivery, setDelivery] = useState<DeliveryFieldValues>(NO_DELIVERY);
  const [placeError, setPlaceError] = useState(false);
  const [card, setCard] = useState<AppliedCard | null>(null);
  const [creditWarned, setCreditWarned] = useState<string | null>(null);
  const [error, setError] = useState<ShownError | null>(null);
  const [saving, setSaving] = useState(false);
  // The guard against a second save is a ref: drawing the whole till as busy before every write
  // would cost as much as the write. The button shows busy only when a save takes long.
  const savingRef = useRef(false);
  const [lastSale, setLastSale] = useState<{ id: string; number: string; total: number } | null>(null);

  const [pickerOpen, setPickerOpen] = useState(false);
  const [variantGroup, setVariantGroup] = useState<CartProduct[] | null>(null);
  const [scanOpen, setScanOpen] = useState(false);
  const [customerOpen, setCustomerOpen] = useState(false);
  const [otherOpen, setOtherOpen] = useState(false);
  const [editIndex, setEditIndex] = useState<number | null>(null);
  const [discountFor, setDiscountFor] = useState<number | "sale" | null>(null);
  const [parkOpen, setParkOpen] = useState(false);
  const [parkedOpen, setParkedOpen] = useState(false);
  const [parkText, setParkText] = useState("");
  const [cardOpen, setCardOpen] = useState(false);
  const [layawayOpen, setLayawayOpen] = useState(false);

  const productMap = useMemo(() => new Map((products ?? []).map((p) => [p.id, p])), [products]);
  const customer = customerId ? (customers ?? []).find((c) => c.id === customerId) ?? null : null;
  const levels = (business?.price_levels ?? []) as { id: string; name: string }[];
  const level = priceLevelsOn && customer?.price_level ? customer.price_level : "";
  const levelName = level ? levels.find((l) => l.id === level)?.name ?? "" : "";
  const totals = cartTotals(lines, discountsOn ? saleOff : null, Boolean(business?.vat_enabled), Number(business?.vat_rate) || 0);
  const giftPart = card ? roundMoney(Math.min(card.amount, totals.total)) : 0;
  const toPay = roundMoney(totals.total - giftPart);
  const cap = isOwner ? null : helperDiscountCap(business?.settings);
  const parked = readParked(parkedRaw);
  const savedDiscounts = (business?.settings?.discounts ?? []) as unknown as SavedDiscount[];
  const staffList = activeStaff((business?.settings?.staff ?? []) as StaffMember[]);
  const myStaff = staffMemberOf(staffList, userId, userName);
  // A helper who is on the staff list always sells as themselves.
  const servedName = role === "helper" && myStaff ? myStaff.name : servedBy;
  const servedMember = role === "helper" && myStaff ? myStaff : staffList.find((s) => s.name.trim().toLowerCase() === servedName.trim().toLowerCase());

  const clearFlags = () => {
    setError(null);
    setCreditWarned(null);
  };

  const add = useCallback(
    (product: CartProduct, qty = 1) => {
      setLines((l) => addToCart(l, product, baseUnit(product), qty, level));
      setError(null);
      setCreditWarned(null);
    },
    [level],
  );

  const takeCode = useCallback(
    (code: string): boolean => {
      setCreditWarned(null);
      if (!addByBarcode([], products ?? [], code, level).found) {
        setError({ key: "barcodeNotFound", vars: { code } });
        return false;
      }
      // Scans can come faster than the screen redraws: each one adds to the cart as it stands.
      setLines((current) => addByBarcode(current, products ?? [], code, level).lines);
      setError(null);
      return true;
    },
    [products, level],
  );

  const addFromIndex = useCallback(
    (product: CartProduct, unit: UnitChoice) => {
      setLines((l) => addToCart(l, product, unit, 1, level));
      setError(null);
      setCreditWarned(null);
    },
    [level],
  );
  const takeScan = useScansBeforeList(products, takeCode, addFromIndex);

  // Wedge scans anywhere on the screen land in the cart; characters typed into the shelf's box
  // by the scanner go again. The page says when it takes scans (before its product list is in).
  const takeScanRef = useRef(takeScan);
  takeScanRef.current = takeScan;
  const [takesScans, setTakesScans] = useState(false);
  useEffect(() => {
    const stop = listenForWedgeScans((scan) => {
      takeScanRef.current(scan.code);
      clearField(scan.typedInto);
    });
    setTakesScans(true);
    return stop;
  }, []);

  // ---- starters, each once when its data is there
  const started = useRef<Set<string>>(new Set());
  const once = (name: string) => {
    if (started.current.has(name)) return false;
    started.current.add(name);
    return true;
  };
  useEffect(() => {
    const id = search.edit && editing ? search.edit : search.quote;
    if (!id || !sales) return;
    const quote = sales.find((s) => s.id === id && s.kind === "quote");
    if (!quote || !once(`quote:${id}`)) return;
    const start = fromQuote(quote);
    setCustomerId(start.customerId);
    setLines(start.lines);
    setSaleOff(start.saleOff);
    setNotes(start.notes);
  }, [sales, search.edit, search.quote, editing]);
  useEffect(() => {
    if (!search.booking || !appointments || !products) return;
    const booking = appointments.find((a) => a.id === search.booking);
    if (!booking || !once(`booking:${search.booking}`)) return;
    setLines((l) => {
      const start = fromBooking(booking as never, productMap, l);
      setCustomerId(start.customerId);
      setWalkInName(start.walkInName);
      setServedBy(start.servedBy);
      return start.lines;
    });
  }, [appointments, products, search.booking, productMap]);
  useEffect(() => {
    if (!business || userName === undefined || !once("business")) return;
    if (business.preset === "delivery") setDeliveryOn(true);
    if (myStaff) setServedBy(myStaff.name);
  }, [business, userName, myStaff]);
  useEffect(() => {
    if (!search.scan || !products || !once(`scan:${search.scan}`)) return;
    takeCode(search.scan);
    setParams(
      (p) => {
        p.delete("scan");
        return p;
      },
      { replace: true },
    );
  }, [search.scan, products, takeCode, setParams]);
  useEffect(() => {
    if (!isSale || search.paid == null) return;
    const next = modeFromPaid(search.paid, toPay);
    setPay((p) => ({ ...p, ...next }));
  }, [isSale, search.paid, toPay]);
  // A customer's level reprices the cart; typed items keep their prices.
  const levelSeen = useRef(level);
  useEffect(() => {
    if (levelSeen.current === level) return;
    levelSeen.current = level;
    setLines((l) => repriceLines(l, productMap, level));
  }, [level, productMap]);
  // Delivery place and phone follow the chosen customer.
  useEffect(() => {
    if (!deliveryOn || !deliveries || !customer) return;
    const place = lastDeliveryPlace(deliveries as never, customer.id);
    setDelivery((d) => ({ ...d, place: d.place || place, phone: customer.phone ?? d.phone }));
  }, [customer?.id, deliveryOn, deliveries]); // eslint-disable-line react-hooks/exhaustive-deps

  const resetTill = () => {
    setLines([]);
    setSaleOff(null);
    setCustomerId(null);
    setWalkInName("");
    setNotes("");
    setPay(freshPayment({}, Date.now()));
    setCard(null);
    setCreditWarned(null);
    setError(null);
    setDelivery(NO_DELIVERY);
    setDeliveryOn(business?.preset === "delivery");
    requestAnimationFrame(() => document.querySelector<HTMLInputElement>(".sale-screen input[type=search]")?.focus());
  };

  const save = async () => {
    if (savingRef.current) return;
    // Unknown until the balances have loaded; the checks wait for it rather than read 0.
    const balance = !customer ? 0 : balances ? (balances.customers.get(customer.id)?.balance ?? 0) : undefined;
    const check = checkSave({
      kind,
      lines,
      saleOff: discountsOn ? saleOff : null,
      discountsOn,
      cap,
      mode: pay.mode,
      paidText: pay.paidText,
      toPay,
      mayCredit,
      customer,
      balance,
      creditLimitsOn,
      isHelper: role === "helper",
      creditBlock: Boolean(businessSetting(business, "credit_block")),
      creditWarned,
      serialsOn,
      products: productMap,
      // Walks every sale, so only when serial numbers are checked at all, and only once read.
      soldSerials: !serialsOn ? new Set<string>() : sales && returns ? soldSerials(sales, returns) : undefined,
      deliveryOn: deliveriesOn && deliveryOn,
      deliveryPlace: delivery.place,
      formatMoney: money,
    });
    if (!check.ok) {
      setError(check.error);
      if (check.creditWarning) setCreditWarned(check.creditWarning);
      setPlaceError(check.field === "place");
      return;
    }
    // Setting it when it is already clear would draw the whole till again before the write.
    if (placeError) setPlaceError(false);
    savingRef.current = true;
    const busy = setTimeout(() => setSaving(true), SHOW_BUSY_AFTER_MS);
    // The screens follow the save once it is shown as saved, not in the middle of its write.
    const release = holdLiveChanges();
    try {
      const saleDiscount = discountsOn ? totals.saleDiscount : 0;
      const customerName = customer?.name ?? walkInName.trim();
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
      const sale = await makeSale({
        kind,
        customer_id: customerId,
        customer_name: customerName,
        items: check.lines,
        served_by: staffOn ? servedName : undefined,
        served_by_id: staffOn && servedName.trim() ? (servedMember?.id ?? null) : null,
        from_booking_id: isSale ? (search.booking ?? null) : null,
        from_quote_id: isSale ? (search.quote ?? null) : null,
        delivery:
          isSale && deliveriesOn && deliveryOn
            ? {
                place: delivery.place.trim(),
                rider: delivery.rider,
                phone: delivery.phone,
                due_at: joinLocal(delivery.date, delivery.time),
                containers_out: wholeAtLeastZero(delivery.containersOut),
                containers_in: wholeAtLeastZero(delivery.containersIn),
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
        activity: isSale ? (s) => saleActivity(s, linesOnScreen, chosenOff, productMap, level, money) : undefined,
      });
      showSavedMoment(t(!isSale ? "savedQuote" : firstSale ? "savedFirstSale" : "savedSale"), money(sale.total), firstSale);
      release();
      let handPrompt = false;
      if (isSale) {
        const signedIn = Boolean(userId);
        const receiptsTo =
          digitalReceiptsOn && customer && signedIn
            ? {
                email: businessSetting(business, "auto_receipt_email") && customer.email ? customer.email : "",
                whatsapp: businessSetting(business, "auto_receipt_whatsapp") && customer.phone ? customer.phone : "",
              }
            : null;
        ({ handPrompt } = await afterSale(sale, {
          etims: etimsOn && businessSetting(business, "etims_on") && account != null,
          print: printingOffered((key) => key === "bluetooth_print" && btPrint) && printer != null,
          cash: pay.method === "cash" ? check.paid : 0,
          receipts: receiptsTo && (receiptsTo.email || receiptsTo.whatsapp) ? receiptsTo : null,
          t: t as never,
          language,
        }));
      }
      const stay = wide && isSale && !handPrompt && !search.quote && !search.booking && !search.mpesa && search.paid == null;
      if (stay) {
        setLastSale({ id: sale.id, number: sale.number, total: sale.total });
        resetTill();
      } else {
        navigate(`/sales/${sale.id}${handPrompt ? "?send=true" : ""}`, { replace: true });
      }
    } catch (e) {
      const message = e instanceof Error ? e.message : String(e);
      const problem = giftProblemOf(message);
      if (problem) {
        // The card is taken off, and the message says what is wrong with it.
        const check = await explainGiftFailure(problem, card?.id ?? null, giftPart);
        setCard(null);
        setError({ text: giftProblemText(check, t, language, money) });
      } else {
        setError({ text: message });
      }
    } finally {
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
  const waitingForBalance = error != null && "key" in error && error.key === "creditBalanceWait";
  useEffect(() => {
    if (balances && waitingForBalance) void saveRef.current();
  }, [balances, waitingForBalance]);
  // Likewise a save whose serial numbers waited for the sales to be read.
  const waitingForSales = error != null && "key" in error && error.key === "serialsWait";
  const salesRead = sales !== undefined && returns !== undefined;
  useEffect(() => {
    if (salesRead && waitingForSales) void saveRef.current();
  }, [salesRead, waitingForSales]);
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
  }, []);

  const shownError = error ? ("text" in error ? error.text : t(error.key, { ...error.vars, ...Object.fromEntries(Object.entries(error.keyVars ?? {}).map(([k, v]) => [k, t(v)])) })) : "";
  const title = editing ? t("quoteEdit") : kind === "quote" ? t("newQuote") : t("newSale");
  const saveLabel = creditWarned && error && "key" in error && error.key === "creditOverWarn" ? t("creditSaveAnyway") : t(editing ? "quoteSaveChanges" : kind === "quote" ? "saveQuote" : "saveSale");
  const editing_line = editIndex != null ? lines[editIndex] ?? null : null;
  // Shown on the phone's till only; the wide till has its shelf.
  const quickPicks = useMemo(() => {
    if (wide) return [];
    const rows: PickerRow<CartProduct>[] = variantsOn ? variantPickerRows(products ?? []) : (products ?? []).map((product) => ({ kind: "product", product }));
    const entries = rows.map((row) => ({ id: row.kind === "group" ? `g:${row.group}` : row.product.id, row }));
    return quickPickProducts(sales ?? [], entries, Date.now(), 6, (e) => (e.row.kind === "group" ? e.row.products.map((p) => p.id) : [e.id]));
  }, [wide, sales, products, variantsOn]);

  const cartBlock = (
    <ul className="sale-lines" aria-label={t("items")}>
      {lines.map((line, i) => {
        const product = line.product_id ? productMap.get(line.product_id) : undefined;
        const short = isSale ? stockShortfall(line, product, stock) : null;
        return (
          <LineRow
            key={line.product_id ? `${line.product_id}:${line.unit}` : `typed:${i}`}
            line={line}
            index={i}
            shortfall={short != null && product ? t("notEnoughStock", { count: short, unit: product.base_unit }) : ""}
            money={money}
            t={t}
            onOpen={setEditIndex}
            onLines={setLines}
          />
        );
      })}
    </ul>
  );

  const totalsBlock = (
    <div className="sale-totals">
      {totals.discountTotal > 0 ? (
        <>
          <Row label={t("discBefore")} value={money(totals.gross)} />
          {totals.lineDiscounts > 0 ? <Row label={t("discOnItems")} value={`−${money(totals.lineDiscounts)}`} /> : null}
          {totals.saleDiscount > 0 ? <Row label={`${t("discOnSale")}${saleOff?.reason ? ` (${saleOff.reason})` : ""}`} value={`−${money(totals.saleDiscount)}`} /> : null}
        </>
      ) : null}
      {totals.vat_rate > 0 ? (
        <>
          <Row label={t("subtotal")} value={money(totals.subtotal)} />
          <Row label={`${t("vat")} ${totals.vat_rate}%`} value={money(totals.vat_amount)} />
        </>
      ) : null}
      <Row label={t("total")} value={money(totals.total)} strong />
      {discountsOn && lines.length ? (
        <Button kind="secondary" onClick={() => setDiscountFor("sale")}>
          {t(saleOff ? "discChangeSale" : "discAddSale")}
        </Button>
      ) : null}
    </div>
  );

  const customerButton = (
    <div className="sale-customer">
      <Button kind="secondary" onClick={() => setCustomerOpen(true)}>
        {t("customer")}: {customer?.name ?? (walkInName || t("walkIn"))}
        {wide ? <kbd>F4</kbd> : null}
      </Button>
      {levelName ? <p className="hint">{t("priceLevelApplied", { name: levelName })}</p> : null}
    </div>
  );

  const servedBlock =
    staffOn && isSale && staffList.length ? (
      role === "helper" && myStaff ? (
        <p className="hint">
          {t("staffServedMine")}: {myStaff.name}
        </p>
      ) : (
        <div className="chip-row" role="group" aria-label={t("servedBy")}>
          {staffList.map((s) => (
            <ToggleChip key={s.id} pressed={servedBy === s.name} onChange={() => setServedBy(servedBy === s.name ? "" : s.name)}>
              {s.name}
            </ToggleChip>
          ))}
        </div>
      )
    ) : null;

  const deliveryBlock =
    isSale && deliveriesOn ? (
      <section className="sale-delivery">
        <SwitchRow label={t("delSwitch")} checked={deliveryOn} onChange={setDeliveryOn} />
        {deliveryOn ? (
          <>
            <DeliveryFields fields={delivery} onChange={(change) => setDelivery((d) => ({ ...d, ...change }))} placeError={placeError} />
          </>
        ) : null}
      </section>
    ) : null;

  const paymentBlock = isSale ? (
    <>
      <PaymentBlock
        value={pay}
        mayCredit={mayCredit}
        toPay={toPay}
        onChange={(change) => {
          setPay((p) => ({ ...p, ...change }));
          if (change.mode || change.paidText !== undefined) clearFlags();
        }}
      />
      {giftCardsOn && !editing ? (
        card ? (
          <div className="sale-card" data-gift-card={card.code}>
            <span className="sale-card-line">
              <span>{t("lgGiftApplied", { code: card.code })}</span>
              <strong>−{money(giftPart)}</strong>
            </span>
            <span className="hint">{toPay > 0 ? t("lgGiftRest", { amount: money(toPay) }) : t("lgGiftCovers")}</span>
            <Button kind="secondary" onClick={() => setCard(null)}>
              {t("lgGiftRemove")}
            </Button>
          </div>
        ) : (
          <Button kind="secondary" onClick={() => setCardOpen(true)}>
            {t("lgGiftPayButton")}
          </Button>
        )
      ) : null}
    </>
  ) : null;

  const notesField = <Field label={t("notes")} value={notes} onChange={setNotes} placeholder={t("saleNotesHint") || undefined} optional />;

  // A layaway keeps the helpers' discount limit as a sale does.
  const openLayaway = () => {
    const refused = cap != null && discountsOn ? helperDiscountCheck(lines, saleOff, cap) : null;
    if (refused) {
      setError(
        refused.line
          ? { key: "discOverLimitOn", vars: { name: refused.line, percent: cap } }
          : { key: "discOverLimitOn", vars: { percent: cap }, keyVars: { name: "discWholeSale" } },
      );
      return;
    }
    setLayawayOpen(true);
  };
  const parkButtons = (
    <>
      {layawayOn && isSale && !editing && lines.length ? (
        <Button kind="secondary" onClick={openLayaway}>
          {t("lgSheetTitle")}
        </Button>
      ) : null}
      {parkOn && isSale && lines.length ? (
        <Button kind="secondary" onClick={() => setParkOpen(true)}>
          {t("parkButton")}
        </Button>
      ) : null}
    </>
  );
  const parkedButton =
    parkOn && isSale && parked.length ? (
      <Button kind="secondary" onClick={() => setParkedOpen(true)}>
        {t("parkedTitle")} · {t("parkedCount", { count: parked.length })}
      </Button>
    ) : null;

  // A spoken sale adds to the cart as taps would, and names the customer when one was said.
  const voiceButton = (
    <VoiceButton
      products={products ?? []}
      customers={customers ?? []}
      onCustomer={(id) => {
        setCustomerId(id);
        setWalkInName("");
        clearFlags();
      }}
      onLines={(spoken) => {
        // The cart as it stands once the words are in, not as it was when listening began.
        setLines((l) => addSpokenLines(l, spoken, level).cart);
        clearFlags();
        return addSpokenLines([], spoken, level).added;
      }}
    />
  );

  const saveBar = (
    <div className="sale-save-bar">
      {shownError ? (
        <p role="alert" className="form-error sale-error">
          {shownError}
        </p>
      ) : null}
      <Button onClick={() => void save()} disabled={saving} className="sale-save">
        {saveLabel} · {money(totals.total)}
        {wide ? <kbd>F9</kbd> : null}
      </Button>
    </div>
  );

  const addButtons = (
    <div className="sale-add">
      <div className="sale-add-item">
        <Button kind="secondary" onClick={() => setPickerOpen(true)}>
          {t("addItem")}
        </Button>
        <ScanButton onPress={() => setScanOpen(true)} />
      </div>
      <Button kind="secondary" onClick={() => setOtherOpen(true)}>
        {t("otherItem")}
      </Button>
    </div>
  );

  const quickPickBlock =
    quickPicks.length > 1 ? (
      <section className="sale-quick" aria-label={t("soldMost")}>
        <h2 className="label">{t("soldMost")}</h2>
        <div className="chip-row">
          {quickPicks.map(({ id, row }) => {
            const group = row.kind === "group" ? row.products : null;
            const n = group ? group.reduce((sum, p) => sum + inCart(lines, p.id), 0) : inCart(lines, id);
            return (
              <button key={id} type="button" className="chip" onClick={() => (row.kind === "group" ? setVariantGroup(row.products) : add(row.product))}>
                {row.kind === "group" ? row.name : row.product.name}
                {n > 0 ? <span className="till-badge">{n}</span> : null}
              </button>
            );
          })}
        </div>
      </section>
    ) : null;

  const sheets = (
    <>
      <ProductPicker
        open={pickerOpen}
        onOpenChange={setPickerOpen}
        products={products ?? []}
        stock={stock}
        level={level}
        currency={currency}
        onPick={(p) => {
          add(p);
          setPickerOpen(false);
        }}
        variantsOn={variantsOn}
        onPickGroup={(group) => {
          // The variant sheet takes the picker's place.
          setPickerOpen(false);
          setVariantGroup(group);
        }}
        onScan={() => {
          // The camera sheet takes the picker's place; its code goes to the cart like a pick.
          setPickerOpen(false);
          setScanOpen(true);
        }}
      />
      <VariantSheet
        group={variantGroup}
        price={(p) => levelPrice(p, baseUnit(p), level)}
        levels={stock}
        inSale={new Map((variantGroup ?? []).map((p) => [p.id, inCart(lines, p.id)]))}
        showOtherShops={isOwner}
        money={money}
        currency={currency || undefined}
        onAdd={(p, qty) => {
          add(p, qty);
          setVariantGroup(null);
        }}
        onClose={() => setVariantGroup(null)}
      />
      <CustomerPicker
        open={customerOpen}
        onOpenChange={setCustomerOpen}
        onPick={(id) => {
          setCustomerId(id);
          setWalkInName("");
          clearFlags();
          setCustomerOpen(false);
        }}
      />
      <BarcodeScanner open={scanOpen} onOpenChange={setScanOpen} onDetected={takeCode} />
      <OtherItemSheet
        open={otherOpen}
        onOpenChange={setOtherOpen}
        onAdd={(name, price) => {
          const line = otherItemLine(name, price, t("unitEach"));
          if (!line) return false;
          setLines((l) => [...l, line]);
          clearFlags();
          setOtherOpen(false);
          return true;
        }}
      />
      <LineSheet
        line={editing_line}
        product={editing_line?.product_id ? productMap.get(editing_line.product_id) : undefined}
        level={level}
        mayPrice={mayPrice}
        discountsOn={discountsOn}
        serialsOn={serialsOn && isSale}
        onClose={() => setEditIndex(null)}
        onDone={(edit) => {
          const i = editIndex!;
          setLines((l) =>
            l.map((line, j) => {
              if (j !== i) return line;
              const product = line.product_id ? productMap.get(line.product_id) : undefined;
              const unit = edit.unit && product ? baseUnitsOf(product).find((u) => u.name === edit.unit) : undefined;
              // A new unit brings its own price; a typed price is taken only when the unit stays.
              const next = editLine(line, { qty: edit.qty, price: unit ? undefined : edit.price, unit }, product, level);
              return edit.serials ? { ...next, serials: edit.serials } : next;
            }),
          );
          setEditIndex(null);
        }}
        onRemove={() => {
          const i = editIndex!;
          setLines((l) => l.filter((_, j) => j !== i));
          setEditIndex(null);
        }}
        onDiscount={() => {
          setDiscountFor(editIndex);
          setEditIndex(null);
        }}
      />
      {discountFor != null ? (
        <DiscountSheet
          open
          onOpenChange={(o) => !o && setDiscountFor(null)}
          lineName={discountFor === "sale" ? null : lines[discountFor]?.name ?? ""}
          base={discountFor === "sale" ? totals.itemsTotal : lines[discountFor] ? lineGross(lines[discountFor]) : 0}
          current={discountFor === "sale" ? saleOff : lines[discountFor]?.off}
          cap={cap}
          currency={currency}
          offers={
            discountFor === "sale"
              ? saleOffers(savedDiscounts, Date.now())
              : itemOffers(savedDiscounts, lines[discountFor]?.product_id ? productMap.get(lines[discountFor].product_id!) : null, Date.now())
          }
          onApply={(off) => {
            if (discountFor === "sale") setSaleOff(off);
            else setLines((l) => l.map((line, j) => (j === discountFor ? applyLineDiscount({ ...line, off: off ?? undefined }) : line)));
            setDiscountFor(null);
            clearFlags();
          }}
        />
      ) : null}
      <Sheet open={parkOpen} onOpenChange={setParkOpen} title={t("parkButton")}>
        <Field label={t("parkLabel")} value={parkText} onChange={setParkText} hint={t("parkLabelHint")} optional />
        <Button
          onClick={async () => {
            await parkSale({ customer_id: customerId, label: parkLabel(parkText, customer?.name, t("walkIn")), items: lines, notes, discount: saleOff });
            setLines([]);
            setSaleOff(null);
            setCustomerId(null);
            setNotes("");
            setPay((p) => ({ ...p, mode: "full", paidText: "", reference: "" }));
            setError(null);
            setParkText("");
            setParkOpen(false);
            toast.success(t("parkSaved"));
          }}
        >
          {t("parkButton")}
        </Button>
      </Sheet>
      <Sheet open={parkedOpen} onOpenChange={setParkedOpen} title={t("parkedTitle")} description={lines.length ? t("parkReplaceWarn") : undefined}>
        <ul className="sale-pick-list">
          {parked.map((p) => {
            const s = parkedSummary(p);
            return (
              <li key={p.id} className="sale-parked">
                <span className="sale-pick-name">{p.label}</span>
                <span className="hint">{t("parkItems", { count: s.count, amount: money(s.amount) })}</span>
                <Button
                  onClick={async () => {
                    const got = await unparkSale(p.id);
                    if (got) {
                      setCustomerId(got.customer_id);
                      setLines(got.items);
                      setSaleOff(got.discount);
                      setNotes(got.notes);
                      clearFlags();
                    }
                    setParkedOpen(false);
                  }}
                >
                  {t("parkContinue")}
                </Button>
                <Button kind="secondary" onClick={() => void unparkSale(p.id)}>
                  {t("delete")}
                </Button>
              </li>
            );
          })}
        </ul>
      </Sheet>
      {layawayOn ? (
        <LayawaySheet
          open={layawayOpen}
          onOpenChange={setLayawayOpen}
          customer={customer ? { id: customer.id, name: customer.name } : null}
          lines={lines}
          saleDiscount={discountsOn ? totals.saleDiscount : 0}
          total={totals.total}
          money={money}
          etims={etimsOn && Boolean(businessSetting(business, "etims_on")) && account != null}
        />
      ) : null}
      <GiftCardSheet
        open={cardOpen}
        onOpenChange={setCardOpen}
        total={totals.total}
        currency={currency}
        money={money}
        onApply={(applied) => {
          setCard(applied);
          clearFlags();
          setCardOpen(false);
        }}
      />
    </>
  );

  const ready = products !== undefined && business !== undefined && role !== undefined;

  if (wide) {
    return (
      <section className="page sale-screen sale-wide" data-page="sale" data-ready={ready ? "" : undefined} data-takes-scans={takesScans ? "" : undefined}>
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
            products={products ?? []}
            lines={lines}
            stock={stock}
            level={level}
            currency={currency}
            showStock={isSale}
            onPick={add}
            variantsOn={variantsOn}
            onPickGroup={setVariantGroup}
            onScan={() => setScanOpen(true)}
            onCode={(code) => {
              const result = addByBarcode(lines, products ?? [], code, level);
              if (result.found) {
                setLines(result.lines);
                clearFlags();
              }
              return result.found;
            }}
            onOtherItem={() => setOtherOpen(true)}
          />
        </div>
        <aside className="till-panel" aria-label={t("dkTillSale")}>
          {lastSale && !lines.length ? (
            <p className="till-last" role="status">
              {t("dkTillLast", { number: lastSale.number, amount: money(lastSale.total) })} <Link to={`/sales/${lastSale.id}`}>{t("dkTillView")}</Link>
            </p>
          ) : null}
          {customerButton}
          {lines.length ? cartBlock : <p className="hint">{t("dkTillEmpty")}</p>}
          <div className="till-scroll">
            {paymentBlock}
            {servedBlock}
            {deliveryBlock}
            {notesField}
            {parkButtons}
          </div>
          {totalsBlock}
          {saveBar}
        </aside>
        {sheets}
      </section>
    );
  }

  return (
    <section className="page sale-screen" data-page="sale" data-ready={ready ? "" : undefined} data-takes-scans={takesScans ? "" : undefined}>
      <PageHeader title={title} back="/sales" />
      {parkedButton}
      {voiceButton}
      {customerButton}
      {servedBlock}
      {quickPickBlock}
      {cartBlock}
      {addButtons}
      {totalsBlock}
      {deliveryBlock}
      {paymentBlock}
      {notesField}
      {parkButtons}
      {saveBar}
      {sheets}
    </section>
  );
}

// One cart line; a scan redraws only the line it changed.
const LineRow = memo(function LineRow(props: {
  line: CartLine;
  index: number;
  shortfall: string;
  money: (x: number) => string;
  t: (key: string, vars?: Record<string, unknown>) => string;
  onOpen: (index: number) => void;
  onLines: (change: (lines: CartLine[]) => CartLine[]) => void;
}) {
  const { line, index, money, t } = props;
  return (
    <li className="sale-line" data-line={line.name}>
      <button type="button" className="sale-line-main" onClick={() => props.onOpen(index)}>
        <span className="sale-line-name">{line.name}</span>
        <span className="hint">
          {line.qty} {line.unit} × {money(line.price)}
        </span>
        {line.discount ? <span className="hint">{t("discLineShown", { reason: line.off?.reason || t("discLabel"), amount: money(line.discount) })}</span> : null}
        {props.shortfall ? <span className="warn">{props.shortfall}</span> : null}
      </button>
      <span className="sale-line-total">{money(line.line_total)}</span>
      <span className="sale-line-steps">
        <button type="button" aria-label={t("lineLess")} onClick={() => props.onLines((l) => stepDown(l, index))}>
          <Minus aria-hidden="true" />
        </button>
        <button type="button" aria-label={t("lineMore")} onClick={() => props.onLines((l) => stepUp(l, index))}>
          <Plus aria-hidden="true" />
        </button>
      </span>
    </li>
  );
});

function baseUnitsOf(product: CartProduct) {
  return [baseUnit(product), ...(product.units ?? [])];
}

function Row({ label, value, strong }: { label: string; value: string; strong?: boolean }) {
  return (
    <div className={`sale-total-row${strong ? " strong" : ""}`}>
      <span>{label}</span>
      <span>{value}</span>
    </div>
  );
}
