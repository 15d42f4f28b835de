// One customer's account: the record, the balance kept by the live balances, and the timeline
// and history from that customer's own records (kept per customer by the live data), worked out
// again only when they change.
import { useMemo } from "react";
import { useCustomerRecords, useCustomers } from "../../data/live";
import { useBalances } from "../../lib/figures";
import { customerHistory, customerTimeline, earliestDue, type Customer } from "../../lib/customers";
import type { Payment, Sale, SaleReturn } from "../../lib/selling";

const NONE: never[] = [];

export function useCustomerAccount(id: string) {
  const customers = useCustomers() as Customer[] | undefined;
  const records = useCustomerRecords(id);
  const balances = useBalances();
  const customer = useMemo(() => customers?.find((c) => c.id === id), [customers, id]);
  const loaded = customers !== undefined && records !== undefined && balances !== undefined;
  const sales = (records?.sales ?? NONE) as Sale[];
  const payments = (records?.payments ?? NONE) as Payment[];
  const returns = (records?.returns ?? NONE) as SaleReturn[];

  const timeline = useMemo(() => customerTimeline(id, sales, payments, returns), [id, sales, payments, returns]);
  const history = useMemo(() => customerHistory(id, sales, payments, NONE), [id, sales, payments]);
  const balance = balances?.customers.get(id)?.balance ?? 0;
  const due = useMemo(() => (balance > 0 && balances ? earliestDue(id, sales, balances.outstanding) : null), [balance, id, sales, balances]);
  return { loaded, customer, balance, timeline, history, due };
}
