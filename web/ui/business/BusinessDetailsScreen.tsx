// The business details after set-up: name, contacts, country and currency, tax number and VAT,
// the business kind, parts of the app and extra customer fields. Owner only.
import { useState, type FormEvent } from "react";
import { useNavigate } from "react-router";
import { Plus, X } from "lucide-react";
import type { Business } from "../../data/business";
import { newId } from "../../data/db";
import { useBusiness, useRole } from "../../data/live";
import { pageGate } from "../../data/rights";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { ModuleSwitches, industryPreset, industryText } from "../../lib/industries";
import { CountrySelect, inCountryGate, useCountry } from "../../lib/region";
import { focusFirstError } from "../../lib/setup";
import { checkDetails, detailsForm, saveDetails, type BusinessDetailsForm, type DetailsField } from "../../lib/setup/business-details";
import { Button, Field, PageSkeleton, SwitchRow, toast } from "../kit";
import { PageGateView } from "../page-gate";
import { PageHeader } from "../page-header";
import { OwnerContactFields } from "../setup/OwnerContactFields";
import { KindChangeSheet } from "./KindChangeSheet";
import "./business.css";

function DetailsForm({ business }: { business: Business }) {
  const t = useT();
  const language = useLanguage();
  const navigate = useNavigate();
  const deviceCountry = useCountry().code;
  const [form, setForm] = useState<BusinessDetailsForm>(() => detailsForm(business, deviceCountry));
  const [errors, setErrors] = useState<DetailsField[]>([]);
  const [busy, setBusy] = useState(false);
  const [kindOpen, setKindOpen] = useState(false);
  const has = (f: DetailsField) => errors.includes(f);
  const update = (patch: Partial<BusinessDetailsForm>) => {
    setForm((f) => ({ ...f, ...patch }));
    // A field's error goes once the field is changed; the rest wait for the next save.
    const changed: DetailsField[] = [];
    if ("name" in patch) changed.push("businessName");
    if ("vatRate" in patch) changed.push("vatRate");
    if ("contact" in patch || "country" in patch) changed.push("name", "whatsapp", "email");
    if (changed.length) setErrors((e) => e.filter((x) => !changed.includes(x)));
  };
  const storedCountry = business.settings?.country || deviceCountry;
  const kenya = inCountryGate(form.country, "etims");
  const preset = industryPreset(business.preset);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (busy) return;
    const checked = checkDetails(form, business.vat_rate);
    setErrors(checked.errors);
    if (checked.errors.length) return focusFirstError();
    setBusy(true);
    try {
      await saveDetails(form, checked);
      toast.success(t("saved"));
      navigate("/more", { replace: true });
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
    }
  };

  const setField = (id: string, label: string) => update({ customerFields: form.customerFields.map((f) => (f.id === id ? { ...f, label } : f)) });

  return (
    <form className="form business-details" onSubmit={(e) => void submit(e)} noValidate>
      <Field label={t("businessName")} autoCapitalize="words" value={form.name} onChange={(name) => update({ name })} error={has("businessName") ? t("businessNameRequired") : undefined} />
      <Field label={t("phone")} type="tel" inputMode="tel" optional value={form.phone} onChange={(phone) => update({ phone })} />
      <Field label={t("address")} optional value={form.address} onChange={(address) => update({ address })} />
      <Field label={t("receiptFooter")} optional value={form.receiptFooter} onChange={(receiptFooter) => update({ receiptFooter })} hint={t("receiptFooterHint")} />

      <h2 className="details-heading">{t("aboutYou")}</h2>
      <OwnerContactFields value={form.contact} onChange={(contact) => update({ contact })} errors={errors} />
      <CountrySelect value={form.country} onChange={(country) => update({ country })} hint={form.country !== storedCountry ? t("countryChangeNote") : undefined} />

      <h2 className="details-heading">{t("tax")}</h2>
      <Field
        label={kenya ? t("kraPin") : t("taxNumber")}
        optional
        autoCapitalize="characters"
        value={form.taxNumber}
        onChange={(taxNumber) => update({ taxNumber })}
        hint={kenya ? t("kraPinHint") : t("taxNumberHint")}
      />
      <SwitchRow label={t("chargeVat")} hint={t("chargeVatHint")} checked={form.vatEnabled} onChange={(vatEnabled) => update({ vatEnabled })} />
      {form.vatEnabled && (
        <Field label={t("vatRate")} inputMode="decimal" value={form.vatRate} onChange={(vatRate) => update({ vatRate })} error={has("vatRate") ? t("vatRateRange") : undefined} />
      )}

      <h2 className="details-heading">{t("businessType")}</h2>
      <div className="card details-kind">
        <div>
          <strong>{industryText(preset.name, language)}</strong>
          <p className="hint">{industryText(preset.examples, language)}</p>
        </div>
        <Button kind="secondary" className="btn-small" onClick={() => setKindOpen(true)}>
          {t("change")}
        </Button>
      </div>
      <KindChangeSheet open={kindOpen} onOpenChange={setKindOpen} current={preset.id} />

      <h2 className="details-heading">{t("features")}</h2>
      <ModuleSwitches modules={form.modules} industry={business.preset} onChange={(modules) => update({ modules: modules as Record<string, boolean> })} />

      <h2 className="details-heading">{t("customerFields")}</h2>
      <p className="hint">{t("customerFieldsHint")}</p>
      {form.customerFields.map((f) => (
        <div key={f.id} className="details-field-row">
          <Field label={t("fieldName")} value={f.label} onChange={(label) => setField(f.id, label)} />
          <button type="button" className="icon-button" aria-label={t("removeField")} title={t("removeField")} onClick={() => update({ customerFields: form.customerFields.filter((x) => x.id !== f.id) })}>
            <X aria-hidden="true" />
          </button>
        </div>
      ))}
      <Button kind="secondary" className="details-add" onClick={() => update({ customerFields: [...form.customerFields, { id: newId(), label: "" }] })}>
        <Plus aria-hidden="true" />
        {t("addField")}
      </Button>

      <Button type="submit" disabled={busy}>
        {t("save")}
      </Button>
    </form>
  );
}

export function BusinessDetailsScreen() {
  const t = useT();
  const role = useRole();
  const business = useBusiness();
  const gate = pageGate({ role, ownerOnly: true });
  if (gate === "loading") return <PageSkeleton />;
  if (gate !== "open") return <PageGateView gate={gate} title={t("businessDetails")} back="/more" />;
  return (
    <section className="page business-details-page">
      <PageHeader title={t("businessDetails")} back="/more" />
      {/* A new kind rebuilds the form (its modules and fields change); unsaved typing goes with it. */}
      {business ? <DetailsForm key={`${business.id}:${business.preset}`} business={business} /> : <PageSkeleton />}
    </section>
  );
}
