// The customer form (the supplier form too, with kind "supplier"): a sheet for a new or an
// existing record. It sends only the fields it shows, so what it does not show stays stored.
import { useState } from "react";
import { Contact } from "lucide-react";
import { useBusiness, useRole } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { deleteCustomer, saveCustomer, type Customer, type CustomerInput } from "../../lib/customers";
import { useT } from "../../lib/i18n/useT";
import { parseAmount } from "../../lib/money";
import { Button, ChoiceGroup, ConfirmSheet, Field, Sheet, toast } from "../kit";
import { hasContactPicker, pickContact } from "./contacts";

// One fixed example whatever the country: people recognise its shape as a phone number.
const PHONE_EXAMPLE = "0712 345 678";

export type FormRecord = Pick<Customer, "id" | "name" | "phone" | "notes"> & Partial<Pick<Customer, "email" | "custom" | "price_level" | "credit_limit">>;

export interface CustomerFormProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  record?: FormRecord | null;
  kind?: "customer" | "supplier";
  onSaved?: (id: string, name: string) => void;
  onDeleted?: () => void;
  /** The writers; the customer ones unless given (the supplier form passes its own). */
  save?: (input: CustomerInput, id?: string) => Promise<string>;
  remove?: (id: string) => Promise<void>;
}

function limitText(limit: number | null | undefined): string {
  return typeof limit === "number" ? String(limit) : "";
}

export function CustomerForm(props: CustomerFormProps) {
  const t = useT();
  const { open, record } = props;
  const customer = (props.kind ?? "customer") === "customer";
  const title = customer ? t(record ? "editCustomer" : "addCustomer") : t(record ? "editSupplier" : "addSupplier");
  // The body lives only while the sheet is open, so each opening starts from what is stored.
  return (
    <Sheet open={open} onOpenChange={props.onOpenChange} title={title} description={t("savesToPhone")}>
      <FormBody {...props} />
    </Sheet>
  );
}

function FormBody(props: CustomerFormProps) {
  const t = useT();
  const { record } = props;
  const customer = (props.kind ?? "customer") === "customer";
  const business = useBusiness();
  const owner = useRole() === "owner";
  const emailOn = useFeature("digital_receipts");
  const levelsOn = useFeature("price_levels");
  const limitsOn = useFeature("credit_limits");
  const levels = business?.price_levels ?? [];
  const fields = business?.customer_fields ?? [];
  const showEmail = customer && emailOn;
  const showLevel = customer && owner && levelsOn && levels.length > 0;
  const showLimit = customer && owner && limitsOn;
  const showFields = customer && fields.length > 0;

  const fresh = () => ({
    name: record?.name ?? "",
    phone: record?.phone ?? "",
    email: record?.email ?? "",
    notes: record?.notes ?? "",
    level: record?.price_level ?? "",
    limit: limitText(record?.credit_limit),
    custom: { ...(record?.custom ?? {}) } as Record<string, string>,
  });
  const [values, setValues] = useState(fresh);
  const [error, setError] = useState(false);
  const [busy, setBusy] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const set = (patch: Partial<ReturnType<typeof fresh>>) => setValues((v) => ({ ...v, ...patch }));

  const close = () => props.onOpenChange(false);

  const save = async () => {
    const name = values.name.trim();
    if (!name) {
      setError(true);
      return;
    }
    const input: CustomerInput = { name, phone: values.phone, notes: values.notes };
    if (showEmail) input.email = values.email;
    if (showFields) input.custom = Object.fromEntries(fields.map((f) => [f.id, values.custom[f.id] ?? ""]));
    if (showLevel) input.price_level = values.level;
    if (showLimit) {
      const limit = parseAmount(values.limit);
      input.credit_limit = values.limit.trim() && Number.isFinite(limit) ? limit : null;
    }
    setBusy(true);
    try {
      const id = await (props.save ?? saveCustomer)(input, record?.id);
      toast.success(t("saved"));
      props.onSaved?.(id, name);
      close();
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
    }
  };

  const fromContacts = async () => {
    try {
      const picked = await pickContact();
      if (picked) set({ name: picked.name || values.name, phone: picked.phone || values.phone });
    } catch {
      // the picker was closed or refused
    }
  };

  return (
    <>
      <form
        className="customer-form"
        onSubmit={(e) => {
          e.preventDefault();
          void save();
        }}
      >
        {!record && hasContactPicker() && (
          <Button kind="secondary" onClick={() => void fromContacts()}>
            <Contact aria-hidden="true" /> {t("fromContacts")}
          </Button>
        )}
        <Field label={t("name")} value={values.name} onChange={(name) => (set({ name }), setError(false))} error={error ? t("nameRequired") : undefined} autoFocus={!record} />
        <Field label={t("phoneNumber")} value={values.phone} onChange={(phone) => set({ phone })} type="tel" inputMode="tel" placeholder={PHONE_EXAMPLE} optional />
        {showEmail && <Field label={t("email")} value={values.email} onChange={(email) => set({ email })} type="email" inputMode="email" hint={t("emailReceiptHint")} optional />}
        {showLevel && (
          <ChoiceGroup
            label={t("priceLevel")}
            options={[{ value: "", label: t("priceNormal") }, ...levels.map((l) => ({ value: l.id, label: l.name }))]}
            value={values.level}
            onChange={(level) => set({ level })}
          />
        )}
        {showLimit && (
          <Field
            label={`${t("creditLimit")} (${business?.currency ?? ""})`}
            value={values.limit}
            onChange={(limit) => set({ limit })}
            inputMode="decimal"
            hint={t("creditLimitHint")}
            optional
          />
        )}
        {showFields &&
          fields.map((f) => (
            <Field key={f.id} label={f.label} value={values.custom[f.id] ?? ""} onChange={(text) => set({ custom: { ...values.custom, [f.id]: text } })} optional />
          ))}
        <Field label={t("notes")} value={values.notes} onChange={(notes) => set({ notes })} optional />
        <div className="sheet-actions">
          <Button type="submit" disabled={busy}>
            {t("save")}
          </Button>
          <Button kind="secondary" onClick={close}>
            {t("cancel")}
          </Button>
        </div>
        {record && owner && (
          <Button kind="danger" onClick={() => setConfirming(true)}>
            {t("delete")}
          </Button>
        )}
      </form>
      {record && owner && (
        <ConfirmSheet
          open={confirming}
          onOpenChange={setConfirming}
          title={t("deleteConfirmTitle", { name: record.name })}
          body={t("deleteConfirmBody")}
          confirmLabel={t("delete")}
          onConfirm={async () => {
            await (props.remove ?? deleteCustomer)(record.id);
            toast.success(t("deleted"));
            close();
            props.onDeleted?.();
          }}
        />
      )}
    </>
  );
}
