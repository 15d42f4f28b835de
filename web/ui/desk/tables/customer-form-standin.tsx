// A stand-in for the customer form of the customers screen, which does not exist yet: a new
// customer's name, phone and notes. When the customers screen lands, its form (with e-mail,
// price level, credit limit, customer fields and phone contacts) replaces this file, and the
// customers table imports that form instead; nothing else uses this one.
import { useState } from "react";
import { baseFields, putRecord, writeContext, writeTransaction } from "../../../data/writer";
import { useT } from "../../../lib/i18n/useT";
import { Button, Field, Sheet, toast } from "../../kit";

export interface NewCustomer {
  name: string;
  phone: string;
  notes: string;
}

/** Writes a new customer record (with its outbox row) and gives its id. */
export async function saveNewCustomer(input: NewCustomer): Promise<string> {
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const record = {
      ...baseFields(ctx),
      name: input.name.trim(),
      phone: input.phone.trim(),
      email: "",
      notes: input.notes.trim(),
      custom: {},
      price_level: "",
      credit_limit: null,
    };
    await putRecord("customers", record);
    return record.id;
  });
}

const PHONE_EXAMPLE = "0712 345 678";

export function CustomerFormSheet({ open, onOpenChange, onSaved }: { open: boolean; onOpenChange: (open: boolean) => void; onSaved?: (id: string, name: string) => void }) {
  const t = useT();
  const [name, setName] = useState("");
  const [phone, setPhone] = useState("");
  const [notes, setNotes] = useState("");
  const [error, setError] = useState(false);
  const [busy, setBusy] = useState(false);

  const close = (next: boolean) => {
    if (!next) {
      setName("");
      setPhone("");
      setNotes("");
      setError(false);
    }
    onOpenChange(next);
  };

  const save = async () => {
    if (!name.trim()) {
      setError(true);
      return;
    }
    setBusy(true);
    try {
      const id = await saveNewCustomer({ name, phone, notes });
      toast.success(t("saved"));
      onSaved?.(id, name.trim());
      close(false);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Sheet open={open} onOpenChange={close} title={t("addCustomer")} description={t("savesToPhone")}>
      <form
        onSubmit={(e) => {
          e.preventDefault();
          void save();
        }}
      >
        <Field label={t("name")} value={name} onChange={(v) => (setName(v), setError(false))} error={error ? t("nameRequired") : undefined} autoFocus />
        <Field label={t("phoneNumber")} value={phone} onChange={setPhone} type="tel" inputMode="tel" placeholder={PHONE_EXAMPLE} optional />
        <Field label={t("notes")} value={notes} onChange={setNotes} optional />
        <Button type="submit" disabled={busy}>
          {t("save")}
        </Button>
      </form>
    </Sheet>
  );
}
