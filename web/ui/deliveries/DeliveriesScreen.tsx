// The deliveries page: to deliver, on the way, and the last ones delivered or not.
import { useMemo, useState } from "react";
import { Plus, Truck } from "lucide-react";
import { useBusiness, useDeliveries, useReturns, useRole, useSales, useUserName } from "../../data/live";
import { useBalances } from "../../lib/figures";
import type { Delivery } from "../../lib/deliveries/records";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatMoney, salePaymentState, type ReturnLike } from "../../lib/money";
import type { Sale } from "../../lib/selling/types";
import { ChoiceGroup, EmptyState, ListSkeleton } from "../kit";
import { FloatingAction, PageHeader } from "../page-header";
import { DeliveryCard } from "./DeliveryCard";
import { DeliverySheet } from "./DeliverySheet";
import "./deliveries.css";

type Tab = "pending" | "out" | "done";
const DONE_SHOWN = 50;

/** Each tab's deliveries: the open ones in the live list's order, the closed ones last changed first. */
export function deliveryTabs(deliveries: readonly Delivery[]): Record<Tab, Delivery[]> {
  return {
    pending: deliveries.filter((d) => d.status === "pending"),
    out: deliveries.filter((d) => d.status === "out"),
    done: deliveries
      .filter((d) => d.status === "delivered" || d.status === "failed")
      .sort((a, b) => b.updated_at - a.updated_at)
      .slice(0, DONE_SHOWN),
  };
}

export function DeliveriesScreen() {
  const t = useT();
  const language = useLanguage();
  const deliveries = useDeliveries() as Delivery[] | undefined;
  const business = useBusiness();
  const sales = useSales() as Sale[] | undefined;
  const balances = useBalances();
  const returns = useReturns() as ReturnLike[] | undefined;
  const role = useRole();
  const userName = useUserName() ?? "";
  const [tab, setTab] = useState<Tab>("pending");
  const [adding, setAdding] = useState(false);
  const tabs = useMemo(() => (deliveries ? deliveryTabs(deliveries) : undefined), [deliveries]);
  const saleById = useMemo(() => new Map((sales ?? []).map((s) => [s.id, s])), [sales]);
  const ready = tabs && business !== undefined && sales && balances && returns;
  const state = ready ? salePaymentState(balances, returns) : undefined;
  const money = (x: number) => formatMoney(x, business?.currency || undefined);
  const counted = (key: string, n: number) => (n > 0 ? `${t(key)} (${n})` : t(key));
  const now = Date.now();

  return (
    <section className="page deliveries-page" data-ready={ready ? "" : undefined}>
      <PageHeader title={t("menuDeliveries")} back="/app" />
      {!ready || !state ? (
        <ListSkeleton />
      ) : (
        <>
          <ChoiceGroup<Tab>
            label={t("menuDeliveries")}
            options={[
              { value: "pending", label: counted("delToDeliver", tabs.pending.length) },
              { value: "out", label: counted("delOnTheWay", tabs.out.length) },
              { value: "done", label: t("delDone") },
            ]}
            value={tab}
            onChange={setTab}
          />
          {tabs[tab].length === 0 ? (
            <EmptyState icon={Truck} title={t("delEmpty")} hint={t("delEmptyHint")} />
          ) : (
            <div className="delivery-list">
              {tabs[tab].map((d) => {
                const sale = d.sale_id ? saleById.get(d.sale_id) : undefined;
                return (
                  <DeliveryCard
                    key={d.id}
                    delivery={d}
                    outstanding={sale ? state(sale).outstanding : undefined}
                    money={money}
                    shopName={business?.name ?? ""}
                    userName={userName}
                    owner={role === "owner"}
                    language={language}
                    now={now}
                  />
                );
              })}
            </div>
          )}
          <FloatingAction label={t("delAdd")} icon={Plus} onClick={() => setAdding(true)} />
        </>
      )}
      {adding ? <DeliverySheet open onOpenChange={setAdding} /> : null}
    </section>
  );
}
