// Where, who, when and the bottles: the fields a delivery needs, on the till and in the
// delivery sheet alike.
import { useMemo } from "react";
import { useBusiness, useDeliveries, useUserName } from "../../data/live";
import { countsContainers, riderNames, type Delivery } from "../../lib/deliveries/records";
import { useT } from "../../lib/i18n/useT";
import { Field } from "../kit";
import { NameChips } from "./NameChips";

export interface DeliveryFieldValues {
  place: string;
  rider: string;
  phone: string;
  date: string;
  time: string;
  containersOut: string;
  containersIn: string;
}

export const NO_DELIVERY_FIELDS: DeliveryFieldValues = { place: "", rider: "", phone: "", date: "", time: "", containersOut: "", containersIn: "" };

/** A chosen date with no time yet means the end of the working day. */
const DEFAULT_TIME = "17:00";

interface StaffRow {
  name?: string;
  left_at?: number | null;
}

export function DeliveryFields({ fields, onChange, placeError }: { fields: DeliveryFieldValues; onChange: (change: Partial<DeliveryFieldValues>) => void; placeError: boolean }) {
  const t = useT();
  const business = useBusiness();
  const deliveries = useDeliveries() as Delivery[] | undefined;
  const userName = useUserName();
  const staff = (business?.settings?.staff ?? []) as StaffRow[];
  const names = useMemo(
    () => riderNames(deliveries ?? [], [...staff.filter((s) => s.left_at == null).map((s) => String(s.name ?? "")), userName ?? ""]),
    [deliveries, staff, userName],
  );
  const bottles = countsContainers(business);
  return (
    <div className="delivery-fields">
      <Field label={t("delPlace")} value={fields.place} onChange={(place) => onChange({ place })} error={placeError ? t("delPlaceRequired") : undefined} />
      <Field label={t("delRider")} value={fields.rider} onChange={(rider) => onChange({ rider })} optional hint={names.length ? undefined : t("delRiderHint")} />
      <NameChips names={names} chosen={fields.rider} onPick={(rider) => onChange({ rider })} label={t("delRider")} />
      <Field label={t("delPhone")} type="tel" value={fields.phone} onChange={(phone) => onChange({ phone })} optional />
      <div className="field-pair">
        <Field label={t("delWhen")} type="date" value={fields.date} onChange={(date) => onChange(date && !fields.time ? { date, time: DEFAULT_TIME } : { date })} optional />
        <Field label={t("bookTime")} type="time" value={fields.time} onChange={(time) => onChange({ time })} optional />
      </div>
      {bottles ? (
        <>
          <Field label={t("delContainersOut")} inputMode="numeric" value={fields.containersOut} onChange={(containersOut) => onChange({ containersOut })} optional />
          <Field label={t("delContainersIn")} inputMode="numeric" value={fields.containersIn} onChange={(containersIn) => onChange({ containersIn })} optional />
        </>
      ) : null}
    </div>
  );
}
