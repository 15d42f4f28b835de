// The owner's shop rules: price levels, the credit block, debt reminders, the daily summary's
// WhatsApp number and automatic digital receipts. Each section shows while its feature is on.
import { useEffect, useState } from "react";
import { Plus, X } from "lucide-react";
import type { Business } from "../../data/business";
import { newId } from "../../data/db";
import { useBusiness, useRole } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { pageGate } from "../../data/rights";
import { checkShopSettings, saveShopSettings, shopSettingsForm, type ShopSettingsError, type ShopSettingsForm } from "../../data/shop-settings";
import { useT } from "../../lib/i18n/useT";
import { examplePhone, useCountry } from "../../lib/region";
import { getReceiptChannels, type ReceiptChannels } from "../../lib/sale-screen/pending";
import { Button, Field, SwitchRow, toast } from "../kit";
import { PageGateView } from "../page-gate";
import { PageHeader } from "../page-header";
import "./more.css";

function useReceiptChannels(): ReceiptChannels | null {
  const [channels, setChannels] = useState<ReceiptChannels | null>(null);
  useEffect(() => {
    let live = true;
    getReceiptChannels().then(
      (c) => live && setChannels(c),
      () => {},
    );
    return () => {
      live = false;
    };
  }, []);
  return channels;
}

function SettingsForm({ business }: { business: Business }) {
  const t = useT();
  const country = useCountry();
  const levelsOn = useFeature("price_levels");
  const creditOn = useFeature("credit_limits");
  const remindersOn = useFeature("auto_reminders");
  const summaryOn = useFeature("owner_summary");
  const receiptsOn = useFeature("digital_receipts");
  const channels = useReceiptChannels();
  const [form, setForm] = useState<ShopSettingsForm>(() => shopSettingsForm(business));
  const [errors, setErrors] = useState<ShopSettingsError[]>([]);
  const [busy, setBusy] = useState(false);
  const update = (patch: Partial<ShopSettingsForm>) => {
    setForm((f) => ({ ...f, ...patch }));
    // A field's error goes once the field is changed; the rest wait for the next save.
    if ("levels" in patch || "reminderDays" in patch) setErrors((e) => e.filter((x) => !(x in patch)));
  };
  const setLevel = (id: string, name: string) => update({ levels: form.levels.map((l) => (l.id === id ? { ...l, name } : l)) });

  const save = async () => {
    const found = checkShopSettings(form);
    setErrors(found);
    if (found.length) return;
    setBusy(true);
    try {
      await saveShopSettings(form);
      toast.success(t("saved"));
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
    }
  };

  return (
    <form
      className="form shop-settings"
      noValidate
      onSubmit={(e) => {
        e.preventDefault();
        void save();
      }}
    >
      {levelsOn && (
        <fieldset className="form-section">
          <legend>{t("setPriceLevels")}</legend>
          <p className="hint">{t("setPriceLevelsHint")}</p>
          {form.levels.map((level) => (
            <div key={level.id} className="level-row">
              <Field label={t("setLevelName")} placeholder={t("setLevelExample")} value={level.name} onChange={(name) => setLevel(level.id, name)} />
              <button type="button" className="icon-button" aria-label={t("remove")} title={t("remove")} onClick={() => update({ levels: form.levels.filter((l) => l.id !== level.id) })}>
                <X aria-hidden="true" />
              </button>
            </div>
          ))}
          {errors.includes("levels") && (
            <p className="field-error" role="alert">
              {t("setLevelDuplicate")}
            </p>
          )}
          <Button kind="secondary" onClick={() => update({ levels: [...form.levels, { id: newId(), name: "" }] })}>
            <Plus aria-hidden="true" />
            {t("setAddLevel")}
          </Button>
        </fieldset>
      )}
      {creditOn && (
        <fieldset className="form-section">
          <legend>{t("setCredit")}</legend>
          <SwitchRow label={t("setCreditBlock")} hint={t("setCreditBlockHint")} checked={form.creditBlock} onChange={(creditBlock) => update({ creditBlock })} />
        </fieldset>
      )}
      {remindersOn && (
        <fieldset className="form-section">
          <legend>{t("setReminders")}</legend>
          <SwitchRow label={t("setRemindersOn")} checked={form.remindersOn} onChange={(on) => update({ remindersOn: on })} />
          {form.remindersOn && (
            <Field
              label={t("setReminderDays")}
              inputMode="numeric"
              value={form.reminderDays}
              onChange={(reminderDays) => update({ reminderDays })}
              hint={t("setReminderDaysHint")}
              error={errors.includes("reminderDays") ? t("setReminderDaysError") : undefined}
            />
          )}
          {!form.remindersOn && errors.includes("reminderDays") && (
            <p className="field-error" role="alert">
              {t("setReminderDaysError")}
            </p>
          )}
        </fieldset>
      )}
      {summaryOn && (
        <fieldset className="form-section">
          <legend>{t("sumTitle")}</legend>
          <Field
            label={t("setSummaryPhone")}
            type="tel"
            inputMode="tel"
            placeholder={examplePhone(country)}
            value={form.summaryPhone}
            onChange={(summaryPhone) => update({ summaryPhone })}
            hint={t("setSummaryPhoneHint")}
          />
        </fieldset>
      )}
      {receiptsOn && (
        <fieldset className="form-section">
          <legend>{t("setReceipts")}</legend>
          <p className="hint">{t("setReceiptsHint")}</p>
          <SwitchRow
            label={t("setAutoEmail")}
            hint={channels && !channels.email ? t("setAutoEmailOff") : t("setAutoEmailHint")}
            checked={form.autoEmail}
            onChange={(autoEmail) => update({ autoEmail })}
          />
          <SwitchRow
            label={t("setAutoWhatsapp")}
            hint={channels?.whatsapp ? t("setAutoWhatsappApi") : t("setAutoWhatsappTap")}
            checked={form.autoWhatsapp}
            onChange={(autoWhatsapp) => update({ autoWhatsapp })}
          />
        </fieldset>
      )}
      <Button type="submit" disabled={busy}>
        {t("save")}
      </Button>
    </form>
  );
}

export function ShopSettingsScreen() {
  const t = useT();
  const role = useRole();
  const business = useBusiness();
  const gate = pageGate({ role, ownerOnly: true });
  if (gate !== "open") return <PageGateView gate={gate} title={t("setTitle")} back="/more" />;
  return (
    <section className="page shop-settings-page">
      <PageHeader title={t("setTitle")} back="/more" />
      {/* Drawn anew whenever the business record changes, here or from another device. */}
      {business && <SettingsForm key={`${business.id}:${business.updated_at}`} business={business} />}
    </section>
  );
}
