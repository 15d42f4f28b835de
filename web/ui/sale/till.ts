// What the till reads: the shop's live records, the person's rights, the switches of the tools it
// offers, and what follows from them (the kind of record being made, the money format, the staff).
import { useCallback, useEffect, useMemo } from "react";
import { useWideScreen } from "../kit";
import { useT } from "../../lib/i18n/useT";
import { useLanguage } from "../../lib/i18n/store";
import {
  useAppointments,
  useBusiness,
  useCustomers,
  useDeliveries,
  useMayDo,
  useMeta,
  useProducts,
  useRole,
  useStockLevels,
  useUserName,
} from "../../data/live";
import { useBalances } from "../../lib/figures";
import { useAccountUserId } from "../../data/account-hook";
import { useAccount } from "../../data/account/session";
import { useFeature, useToolOn } from "../../data/remote-config";
import { formatMoney } from "../../lib/money";
import { prepareCatalogue } from "../../lib/products/search";
import type { Sale, SaleReturn } from "../../lib/selling";
import { helperDiscountCap, saleMode, type CartProduct, type SavedDiscount, type SaleSearch } from "../../lib/sale-screen";
import { activeStaff, staffMemberOf, type StaffMember } from "../../lib/staff/pay";
import type { CustomerRow } from "./sheets";
import { useReturnsIf, useSalesIf } from "./sales-if";

export function useTill(search: SaleSearch) {
  const t = useT();
  const language = useLanguage();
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
  const currency = business?.currency ?? "";
  const money = useCallback((x: number) => formatMoney(x, currency || undefined), [currency]);
  // A scan and the product sheet's search answer from the catalogue's index: made as the list
  // arrives rather than by the first of them.
  useEffect(() => {
    if (products) prepareCatalogue(products as never[]);
  }, [products]);
  const productMap = useMemo(() => new Map((products ?? []).map((p) => [p.id, p])), [products]);
  const staffList = activeStaff((business?.settings?.staff ?? []) as StaffMember[]);
  const myStaff = staffMemberOf(staffList, userId, userName);

  return {
    t,
    language,
    wide,
    business,
    role,
    userName,
    userId,
    account,
    products,
    customers,
    appointments,
    deliveries,
    stock,
    balances,
    parkedRaw,
    printer,
    mayCredit,
    mayPrice,
    priceLevelsOn,
    creditLimitsOn,
    discountsOn,
    parkOn,
    etimsOn,
    digitalReceiptsOn,
    giftCardsOn,
    layawayOn,
    btPrint,
    staffOn,
    deliveriesOn,
    serialsOn,
    variantsOn,
    sales,
    returns,
    isOwner,
    kind,
    editing,
    isSale: kind === "sale",
    currency,
    money,
    productMap,
    cap: isOwner ? null : helperDiscountCap(business?.settings),
    savedDiscounts: (business?.settings?.discounts ?? []) as unknown as SavedDiscount[],
    staffList,
    myStaff,
    ready: products !== undefined && business !== undefined && role !== undefined,
  };
}

export type Till = ReturnType<typeof useTill>;
