// One customer's account from the shared live lists: the record, the balance kept by the live
// balances, the timeline and the history. Worked out again only when those lists change.
import { useMemo } from "react";
import { useBalances, useCancelledPayments, useCustomers, usePayments, useReturns, useSales } from "../../data/live";
import { customerHistory, customerTimeline, earliestDue, type Customer } from "../../lib/customers";
import type { Payment, Sale, SaleReturn } from "../../lib/selling";

export function useCustomerAccount(id: string) {
  const customers = useCustomers() as Customer[] | undefined;
  const sales = useSales() as Sale[] | undefined;
  const payments = usePayments() as Payment[] | undefined;
  const cancelled = useCancelledPayments() as Payment[] | undefined;
  const returns = useReturns() as SaleReturn[] | undefined;
  const balances = useBalances();
  const customer = useMemo(() => customers?.find((c) => c.id === id), [customers, id]);
  const loaded = customers !== undefined && sales !== undefined && payments !== undefined && cancelled !== undefined && returns !== undefined && balances !== undefined;

  const timeline = useMemo(() => (loaded ? customerTimeline(id, sales!, payments!, returns!) : []), [loaded, id, sales, payments, returns]);
  const history = useMemo(() => (loaded ? customerHistory(id, sales!, payments!, cancelled!) : []), [loaded, id, sales, payments, cancelled]);
  const balance = balances?.customers.get(id)?.balance ?? 0;
  const due = useMemo(() => (loaded && balance > 0 ? earliestDue(id, sales!, balances!.outstanding) : null), [loaded, balance, id, sales, balances]);
  return { loaded, customer, balance, timeline, history, due };
}
