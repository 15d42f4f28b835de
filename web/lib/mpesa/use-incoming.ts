import { useMemo } from "react";
import { useMeta, useMpesaInbox, usePayments } from "../../data/live";
import { IGNORED_KEY, incomingPayments } from "./inbox";
import type { PaymentCandidate } from "./match";

/** The inbox payments still to record, following every change; undefined while loading. */
export function useIncomingPayments(): PaymentCandidate[] | undefined {
  const rows = useMpesaInbox();
  const payments = usePayments();
  const ignored = useMeta<unknown>(IGNORED_KEY);
  return useMemo(() => {
    if (rows === undefined || payments === undefined || ignored === undefined) return undefined;
    const codes = Array.isArray(ignored) ? ignored.filter((c): c is string => typeof c === "string") : [];
    return incomingPayments(rows, payments, codes);
  }, [rows, payments, ignored]);
}
