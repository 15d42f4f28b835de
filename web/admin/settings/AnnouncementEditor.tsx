// Writing or changing one announcement: texts in both languages, its kind, who sees it, a link
// and the days it shows.
import { useState, type ReactNode } from "react";
import { Button, Dialog, Field } from "../../ui/kit";
import { adminApi, type BusinessRow } from "../api";
import { BusinessPicker } from "../ui/BusinessPicker";
import { adminAction } from "../ui/blocks";
import { draftSavable, draftToSave, eatDate, linkValid, toneLabels, type Announcement, type AnnouncementDraft } from "./rules";

function Area({ label, value, onChange, max, hint }: { label: string; value: string; onChange: (v: string) => void; max: number; hint?: ReactNode }) {
  return (
    <label className="field">
      <span>{label}</span>
      <textarea value={value} maxLength={max} onChange={(e) => onChange(e.target.value)} />
      {hint ? <span className="hint">{hint}</span> : null}
    </label>
  );
}

export function AnnouncementEditor({ announcement: a, onClose }: { announcement: Announcement | null; onClose: () => void }) {
  const [d, setD] = useState<AnnouncementDraft>(() => ({
    title_en: a?.title_en ?? "",
    body_en: a?.body_en ?? "",
    title_sw: a?.title_sw ?? "",
    body_sw: a?.body_sw ?? "",
    tone: a?.tone ?? "info",
    audience: a?.audience ?? "all",
    business_id: a?.audience_business_id ?? null,
    link_url: a?.link_url ?? "",
    from: eatDate(a?.starts_at),
    until: eatDate(a?.ends_at),
    published: a ? a.published : true,
  }));
  const [business, setBusiness] = useState<BusinessRow | null>(a?.audience_business_id ? ({ id: a.audience_business_id, name: null } as BusinessRow) : null);
  const [busy, setBusy] = useState(false);
  const set = <K extends keyof AnnouncementDraft>(k: K, v: AnnouncementDraft[K]) => setD((x) => ({ ...x, [k]: v }));
  const title = a ? "Edit update" : "New update";
  const save = async () => {
    setBusy(true);
    const done = await adminAction(() => adminApi.saveAnnouncement(a?.id ?? null, draftToSave(d, a?.starts_at ?? null)), d.published ? "Update published" : "Draft saved");
    setBusy(false);
    if (done) onClose();
  };
  const untilBad = Boolean(d.from && d.until && d.until < d.from);
  return (
    <Dialog open onOpenChange={(o) => (!o && !busy ? onClose() : undefined)} title={title} className="admin-dialog admin-dialog-scroll">
      <h2>{title}</h2>
      <p className="hint">Keep it short: shop owners read this on a small screen.</p>
      <div className="admin-form">
        <Field label="Title in English" value={d.title_en} maxLength={80} onChange={(v) => set("title_en", v)} />
        <Area label="Message in English (optional)" value={d.body_en} max={400} onChange={(v) => set("body_en", v)} />
        <Field label="Title in Swahili" value={d.title_sw} maxLength={80} onChange={(v) => set("title_sw", v)} hint="If left empty, Swahili readers see the English." />
        <Area label="Message in Swahili (optional)" value={d.body_sw} max={400} onChange={(v) => set("body_sw", v)} />
        <label className="field">
          <span>Kind</span>
          <select className="admin-select" value={d.tone} onChange={(e) => set("tone", e.target.value as Announcement["tone"])}>
            {(Object.keys(toneLabels) as Announcement["tone"][]).map((t) => (
              <option key={t} value={t}>
                {toneLabels[t]}
              </option>
            ))}
          </select>
        </label>
        <label className="field">
          <span>Who sees it</span>
          <select className="admin-select" value={d.audience} onChange={(e) => set("audience", e.target.value as Announcement["audience"])}>
            <option value="all">Everyone</option>
            <option value="business">One business</option>
          </select>
        </label>
        {d.audience === "business" ? (
          <BusinessPicker
            value={business}
            onChange={(b) => {
              setBusiness(b);
              set("business_id", b?.id ?? null);
            }}
          />
        ) : null}
        <Field
          label="Link (optional)"
          type="url"
          value={d.link_url}
          onChange={(v) => set("link_url", v)}
          hint={linkValid(d.link_url) ? "Shown as “Read more”." : undefined}
          error={linkValid(d.link_url) ? undefined : "The link must start with https://"}
        />
        <Field label="Show from" type="date" value={d.from} onChange={(v) => set("from", v)} hint="Empty means now." />
        <Field
          label="Until"
          type="date"
          value={d.until}
          onChange={(v) => set("until", v)}
          hint={untilBad ? undefined : "Empty means no end."}
          error={untilBad ? "Must be after the start." : undefined}
        />
        <label className="admin-check">
          <input type="checkbox" checked={d.published} onChange={(e) => set("published", e.target.checked)} />
          Publish (untick to keep it as a draft)
        </label>
      </div>
      <div className="admin-actions">
        <Button kind="secondary" className="btn-small" disabled={busy} onClick={onClose}>
          Cancel
        </Button>
        <Button className="btn-small" disabled={busy || !draftSavable(d)} onClick={() => void save()}>
          {d.published ? "Publish" : "Save draft"}
        </Button>
      </div>
    </Dialog>
  );
}
