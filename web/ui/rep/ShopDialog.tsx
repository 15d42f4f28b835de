// Adding or editing one shop. Saving goes to the backend; without a network the shop waits in
// the phone's queue; a refusal stays in the dialog.
import { useState } from "react";
import { Button, ChoiceGroup, Field, Sheet, toast } from "../kit";
import { industryIds, industryPresets } from "../../lib/industries/presets";
import { whatsappLink } from "../../lib/region/messaging";
import { isUnanswered, repApi } from "../../portals/rep/api";
import { kenyanPhone } from "../../portals/referrals/phone";
import { daysAhead } from "../../portals/rep/dates";
import { OUTBOX_LIMIT, queueLead } from "../../portals/rep/outbox";
import { leadStages, lostReasons, openStages, type LeadStage, type RepLead, type RepLeadInput } from "../../portals/rep/types";
import { repErrorText, type RepLanguage, type RepT } from "./copy";
import { reasonKey, stageKey } from "./labels";

const newId = () => (typeof crypto !== "undefined" && "randomUUID" in crypto ? crypto.randomUUID() : `${Date.now().toString(16)}-${Math.random().toString(16).slice(2)}`);

/** The lead as sent: trimmed fields, the phone in 254 form, the reason only when lost, a date only while open. */
export function leadToSend(form: RepLeadInput): RepLeadInput {
  const stage = form.stage;
  return {
    id: form.id,
    shop_name: form.shop_name.trim(),
    owner_name: form.owner_name.trim(),
    phone: kenyanPhone(form.phone),
    area: form.area.trim(),
    industry: form.industry,
    stage,
    lost_reason: stage === "lost" ? form.lost_reason : "",
    notes: form.notes.trim(),
    next_follow_up: openStages.includes(stage) ? form.next_follow_up : null,
  };
}

/** The first thing wrong with the form, as a text key, or null. */
export function formProblem(form: RepLeadInput): "eShopName" | "ePhone" | "eReason" | null {
  if (form.shop_name.trim().length < 2) return "eShopName";
  if (form.phone.trim() && !kenyanPhone(form.phone)) return "ePhone";
  if (form.stage === "lost" && !form.lost_reason) return "eReason";
  return null;
}

interface Props {
  t: RepT;
  lang: RepLanguage;
  lead: RepLead | null;
  canSave: boolean;
  onClose: () => void;
  onSaved: () => void;
}

export function ShopDialog({ t, lang, lead, canSave, onClose, onSaved }: Props) {
  const [form, setForm] = useState<RepLeadInput>(() =>
    lead
      ? { id: lead.id, shop_name: lead.shop_name, owner_name: lead.owner_name, phone: lead.phone, area: lead.area, industry: lead.industry, stage: lead.stage, lost_reason: lead.lost_reason, notes: lead.notes, next_follow_up: lead.next_follow_up?.slice(0, 10) ?? null }
      : { id: newId(), shop_name: "", owner_name: "", phone: "", area: "", industry: "", stage: "new", lost_reason: "", notes: "", next_follow_up: null },
  );
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);
  const confirmed = !!lead?.verified;
  const set = (patch: Partial<RepLeadInput>) => setForm((f) => ({ ...f, ...patch }));

  async function save() {
    const problem = formProblem(form);
    if (problem) return setError(t(problem));
    setError("");
    setBusy(true);
    const sending = leadToSend(form);
    try {
      const answer = await repApi.saveLead(sending);
      toast.success(answer.verified ? t("savedVerified") : answer.already_shop ? t("savedAlready") : answer.duplicate ? t("savedDuplicate") : t("saved"));
      onSaved();
      onClose();
    } catch (e) {
      if (!isUnanswered(e)) return setError(repErrorText(t, e));
      const queued = queueLead(sending);
      if (queued === "queued") {
        toast(t("savedOffline"));
        onClose();
      } else setError(queued === "full" ? t("queueFull", { max: OUTBOX_LIMIT }) : t("eOther"));
    } finally {
      setBusy(false);
    }
  }

  const chips: [string, string | null][] = [
    [t("tomorrow"), daysAhead(1)],
    [t("in3"), daysAhead(3)],
    [t("inWeek"), daysAhead(7)],
    [t("noDateChip"), null],
  ];
  const phone = lead?.phone ?? "";
  return (
    <Sheet open onOpenChange={(open) => !open && onClose()} title={lead ? t("shopDetails") : t("newShop")}>
      <form
        className="form rep-form"
        noValidate
        onSubmit={(e) => {
          e.preventDefault();
          void save();
        }}
      >
        {phone ? (
          <div className="rep-actions">
            <a className="btn btn-secondary" href={`tel:+${phone}`}>
              {t("call")}
            </a>
            <a className="btn btn-whatsapp" href={whatsappLink(phone, "")} target="_blank" rel="noreferrer">
              {t("whatsapp")}
            </a>
          </div>
        ) : null}
        <Field label={t("shopName")} value={form.shop_name} maxLength={120} onChange={(v) => set({ shop_name: v })} />
        <Field label={t("ownerName")} value={form.owner_name} maxLength={80} onChange={(v) => set({ owner_name: v })} />
        <Field label={t("ownerPhone")} type="tel" inputMode="tel" hint={t("ownerPhoneHint")} disabled={confirmed} value={form.phone.startsWith("254") ? `0${form.phone.slice(3)}` : form.phone} onChange={(v) => set({ phone: v })} />
        <Field label={t("area")} value={form.area} maxLength={80} onChange={(v) => set({ area: v })} />
        <div className="field">
          <label htmlFor="rep-industry">{t("industry")}</label>
          <div className="input-wrap">
            <select id="rep-industry" value={form.industry} onChange={(e) => set({ industry: e.target.value })}>
              <option value="">{t("notSure")}</option>
              {industryIds.map((id) => (
                <option key={id} value={id}>
                  {industryPresets.find((p) => p.id === id)?.name[lang] ?? id}
                </option>
              ))}
            </select>
          </div>
        </div>
        {confirmed ? (
          <p className="notice">{t("stageFixed")}</p>
        ) : (
          <ChoiceGroup<LeadStage> label={t("stage")} value={form.stage} options={leadStages.map((s) => ({ value: s, label: t(stageKey[s]) }))} onChange={(stage) => set({ stage })} />
        )}
        {form.stage === "lost" && !confirmed ? (
          <div className="field">
            <label htmlFor="rep-reason">{t("whyNot")}</label>
            <div className="input-wrap">
              <select id="rep-reason" value={form.lost_reason} onChange={(e) => set({ lost_reason: e.target.value })}>
                <option value="">{t("chooseReason")}</option>
                {lostReasons.map((r) => (
                  <option key={r} value={r}>
                    {t(reasonKey[r])}
                  </option>
                ))}
              </select>
            </div>
          </div>
        ) : null}
        {openStages.includes(form.stage) ? (
          <div className="field">
            <label htmlFor="rep-follow">{t("nextFollow")}</label>
            <div className="input-wrap">
              <input id="rep-follow" type="date" value={form.next_follow_up ?? ""} onChange={(e) => set({ next_follow_up: e.target.value || null })} />
            </div>
            <div className="chip-row">
              {chips.map(([label, date]) => (
                <button key={label} type="button" className={`chip ${form.next_follow_up === date ? "tone-on" : "tone-plain"}`} onClick={() => set({ next_follow_up: date })}>
                  {label}
                </button>
              ))}
            </div>
          </div>
        ) : null}
        <div className="field">
          <label htmlFor="rep-notes">{t("notes")}</label>
          <textarea id="rep-notes" className="rep-notes" maxLength={1000} placeholder={t("notesHint")} value={form.notes} onChange={(e) => set({ notes: e.target.value })} />
        </div>
        {error ? (
          <p className="field-error" role="alert">
            {error}
          </p>
        ) : null}
        <div className="sheet-actions">
          <Button type="submit" disabled={busy || !canSave}>
            {t("save")}
          </Button>
          <Button kind="secondary" onClick={onClose}>
            {t("cancel")}
          </Button>
        </div>
      </form>
    </Sheet>
  );
}
