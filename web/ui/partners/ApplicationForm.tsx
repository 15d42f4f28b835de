// The application: who the partner is, where payouts go, the code they want and their audience.
// A pending partner sees it again, filled in, to change what they sent.
import { useId, useState, type FormEvent } from "react";
import { toast } from "sonner";
import { applicationProblem, partnerApi, partnerMessage, type Application, type Partner } from "../../portals/partners/api";
import { cleanCode } from "../../portals/referrals/codes";
import { displayPhone } from "../../portals/referrals/phone";
import { Button, Field } from "../kit";

function TextArea({ label, hint, value, onChange }: { label: string; hint?: string; value: string; onChange: (v: string) => void }) {
  const id = useId();
  return (
    <div className="field partner-field">
      <label htmlFor={id}>{label}</label>
      <textarea id={id} rows={3} value={value} maxLength={2000} aria-describedby={hint ? `${id}-hint` : undefined} onChange={(e) => onChange(e.target.value)} />
      {hint ? (
        <p id={`${id}-hint`} className="hint">
          {hint}
        </p>
      ) : null}
    </div>
  );
}

export function ApplicationForm({ partner, onDone }: { partner: Partner | null; onDone: () => void }) {
  const [form, setForm] = useState<Application>(() => ({
    name: partner?.name ?? "",
    phone: partner?.phone ? displayPhone(partner.phone) : "",
    code: partner?.code ?? "",
    channel: partner?.channel ?? "",
    audience: partner?.audience ?? "",
  }));
  const [problem, setProblem] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const set = (patch: Partial<Application>) => setForm((f) => ({ ...f, ...patch }));
  const updating = !!partner;

  async function submit(e: FormEvent) {
    e.preventDefault();
    const found = applicationProblem(form);
    setProblem(found);
    if (found) return;
    setBusy(true);
    try {
      const answer = await partnerApi.apply(form);
      if (answer === "applied") {
        toast.success(updating ? "Application updated" : "Application sent");
        onDone();
      } else setProblem(answer);
    } catch {
      setProblem("failed");
    } finally {
      setBusy(false);
    }
  }

  const errorFor = (code: string) => (problem === code ? partnerMessage(code) : undefined);
  const other = problem && !["bad_name", "bad_phone", "bad_code"].includes(problem) ? partnerMessage(problem) : null;
  return (
    <section className="card partner-card partner-wide" aria-labelledby="partner-form-title">
      <h2 id="partner-form-title">{updating ? "Your application" : "Your details"}</h2>
      <form onSubmit={(e) => void submit(e)} noValidate>
        <Field label="Name or brand" autoComplete="name" value={form.name} onChange={(name) => set({ name })} error={errorFor("bad_name")} />
        <Field
          label="M-Pesa number"
          type="tel"
          inputMode="tel"
          autoComplete="tel"
          value={form.phone}
          onChange={(phone) => set({ phone })}
          hint="Your earnings are paid to this number."
          error={errorFor("bad_phone")}
        />
        <Field
          label="Code you want"
          autoCapitalize="characters"
          spellCheck={false}
          value={form.code}
          onChange={(code) => set({ code: cleanCode(code).slice(0, 12) })}
          hint="4 to 12 letters and numbers, for example WANJIRU24. Shops type it or open your link."
          error={errorFor("bad_code")}
        />
        <TextArea
          label="Where you post"
          hint="Your TikTok, Instagram, YouTube, Facebook or WhatsApp channel, and how many follow it."
          value={form.channel}
          onChange={(channel) => set({ channel })}
        />
        <TextArea label="Who follows you" value={form.audience} onChange={(audience) => set({ audience })} />
        {other ? (
          <p className="field-error" role="alert">
            {other}
          </p>
        ) : null}
        <Button type="submit" disabled={busy}>
          {updating ? "Update application" : "Send application"}
        </Button>
      </form>
    </section>
  );
}
