// One delivery on the deliveries page: who, where, what, by when and what to collect, the next
// step as its button, and the rest in its sheet.
import { useState } from "react";
import { MapPin } from "lucide-react";
import { isLate, riderMessage, setDeliveryStatus, deleteDelivery, type Delivery, type DeliveryStatus } from "../../lib/deliveries/records";
import { useT } from "../../lib/i18n/useT";
import { formatDayTime } from "../../lib/region/dates";
import { telLink, whatsappLink } from "../../lib/region";
import { Button, ButtonLink, ConfirmSheet, Sheet, StatusPill, toast } from "../kit";
import { DeliverySheet } from "./DeliverySheet";

export interface DeliveryCardProps {
  delivery: Delivery;
  /** What the delivery's sale still owes; undefined without a sale. */
  outstanding: number | undefined;
  money: (x: number) => string;
  shopName: string;
  userName: string;
  owner: boolean;
  language: string;
  now: number;
}

export function DeliveryCard(props: DeliveryCardProps) {
  const t = useT();
  const { delivery: d, outstanding, money, now } = props;
  const [sheet, setSheet] = useState(false);
  const [editing, setEditing] = useState(false);
  const [removing, setRemoving] = useState(false);
  const late = isLate(d, now);
  const owes = outstanding != null && outstanding > 0;
  const title = d.customer_name || d.summary || t("walkIn");
  const collect = owes ? money(outstanding) : null;

  const move = async (status: DeliveryStatus, rider?: string) => {
    try {
      await setDeliveryStatus(d.id, status, rider);
      toast.success(t("saved"));
      setSheet(false);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    }
  };

  const badge =
    d.status === "failed" ? (
      <StatusPill tone="bad">{t("delStatusFailed")}</StatusPill>
    ) : late ? (
      <StatusPill tone="bad">{t("delLate")}</StatusPill>
    ) : d.sale_id && outstanding !== undefined ? (
      owes ? <StatusPill tone="warn">{t("delCollect", { amount: collect })}</StatusPill> : <StatusPill tone="good">{t("statusPaid")}</StatusPill>
    ) : null;
  const when = d.status === "delivered" && d.delivered_at != null ? d.delivered_at : d.due_at;
  const call = telLink(d.phone);

  return (
    <article className="card delivery-card" data-delivery={d.id} data-status={d.status}>
      <div className="delivery-head">
        <strong className="delivery-title">{title}</strong>
        {badge}
      </div>
      <p className="delivery-place">
        <MapPin aria-hidden="true" /> {d.place}
      </p>
      {d.customer_name && d.summary ? <p className="delivery-line">{d.summary}</p> : null}
      <p className="delivery-line hint">
        {d.rider || t("delNoRider")} · {when != null ? formatDayTime(when, props.language) : t("delAsap")}
      </p>
      {late && owes ? <p className="delivery-line delivery-collect">{t("delCollect", { amount: collect })}</p> : null}
      {d.containers_out > 0 || d.containers_in > 0 ? (
        <p className="delivery-line delivery-bottles">{t("delContainersLine", { out: d.containers_out, back: d.containers_in })}</p>
      ) : null}
      <div className="delivery-actions">
        {d.status === "pending" ? (
          <Button onClick={() => void move("out", d.rider ? undefined : props.userName)}>{t("delStart")}</Button>
        ) : d.status === "out" ? (
          <Button onClick={() => void move("delivered")}>{t("delDelivered")}</Button>
        ) : (
          <Button kind="secondary" onClick={() => void move("pending")}>
            {t("delBackToPending")}
          </Button>
        )}
        <Button kind="secondary" onClick={() => setSheet(true)}>
          {t("toolMore")}
        </Button>
      </div>

      <Sheet open={sheet} onOpenChange={setSheet} title={title} description={d.place}>
        <div className="sheet-actions delivery-choices">
          {d.status === "pending" ? <Button onClick={() => void move("delivered")}>{t("delDelivered")}</Button> : null}
          <a className="btn btn-whatsapp" href={whatsappLink("", riderMessage(d, props.shopName, collect, t, props.language))} target="_blank" rel="noopener noreferrer">
            {t("delSendRider")}
          </a>
          {call ? (
            <a className="btn btn-secondary" href={call}>
              {t("call")} {d.phone}
            </a>
          ) : null}
          {d.sale_id ? (
            <ButtonLink kind="secondary" to={`/sales/${encodeURIComponent(d.sale_id)}`}>
              {t("delOpenSale")} {d.sale_number}
            </ButtonLink>
          ) : null}
          <Button
            kind="secondary"
            onClick={() => {
              setSheet(false);
              setEditing(true);
            }}
          >
            {t("delEdit")}
          </Button>
          {d.status === "pending" || d.status === "out" ? (
            <Button kind="secondary" onClick={() => void move("failed")}>
              {t("delFailed")}
            </Button>
          ) : null}
          {props.owner ? (
            <Button
              kind="danger"
              onClick={() => {
                setSheet(false);
                setRemoving(true);
              }}
            >
              {t("delDelete")}
            </Button>
          ) : null}
        </div>
      </Sheet>
      {editing ? <DeliverySheet open onOpenChange={setEditing} delivery={d} /> : null}
      <ConfirmSheet
        open={removing}
        onOpenChange={setRemoving}
        title={t("delDelete")}
        body={t("delDeleteBody")}
        confirmLabel={t("delDelete")}
        onConfirm={async () => {
          await deleteDelivery(d.id);
          toast.success(t("saved"));
        }}
      />
    </article>
  );
}
