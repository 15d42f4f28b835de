// The team's monthly targets, when a shop counts as using the app, and the training switch
// and pass mark. Only a Super Admin changes them.
import { useState } from "react";
import { Button, Field, SwitchRow } from "../../ui/kit";
import { adminAction } from "../ui/blocks";
import { repsApi, type RepSettings } from "./api";

const whole = (v: string) => /^\d+$/.test(v.trim());

export function RepSettingsForm({ settings, moduleCount, mayChange }: { settings: RepSettings; moduleCount: number; mayChange: boolean }) {
  const [v, setV] = useState({
    leads: String(settings.rep_target_leads),
    signups: String(settings.rep_target_signups),
    sales: String(settings.rep_active_sales),
    days: String(settings.rep_active_days),
    pass: String(settings.rep_training_pass),
  });
  const [on, setOn] = useState(settings.rep_training_on);
  const [error, setError] = useState("");
  const [trainingError, setTrainingError] = useState("");
  const set = (k: keyof typeof v) => (value: string) => setV((old) => ({ ...old, [k]: value }));
  if (!mayChange) return <p className="hint">Only a Super Admin can change these.</p>;

  async function saveTeam() {
    if (![v.leads, v.signups, v.sales, v.days].every(whole) || Number(v.sales) < 1 || Number(v.days) < 1) {
      return setError("Every field must be a number of 0 or more, and the two counting fields at least 1.");
    }
    setError("");
    await adminAction(() => repsApi.saveRepSettings({ rep_target_leads: Number(v.leads), rep_target_signups: Number(v.signups), rep_active_sales: Number(v.sales), rep_active_days: Number(v.days) }), "Sales team settings saved");
  }
  async function saveTraining() {
    if (!whole(v.pass) || Number(v.pass) < 50 || Number(v.pass) > 100) return setTrainingError("Between 50 and 100. The same mark for every quiz and the final exam.");
    setTrainingError("");
    await adminAction(() => repsApi.saveRepTrainingSettings({ rep_training_on: on, rep_training_pass: Number(v.pass) }), "Training settings saved");
  }

  return (
    <div className="reps-settings">
      <form className="form card" noValidate onSubmit={(e) => (e.preventDefault(), void saveTeam())}>
        <h3>Monthly targets for each rep</h3>
        <p className="hint">A rep can have their own targets on their page. Reps see their progress every day.</p>
        <Field label="Shops talked to" inputMode="numeric" value={v.leads} onChange={set("leads")} />
        <Field label="Sign-ups" inputMode="numeric" value={v.signups} onChange={set("signups")} />
        <h3>When a shop counts as using Tellimoro</h3>
        <Field label="Sales recorded" inputMode="numeric" value={v.sales} onChange={set("sales")} />
        <Field
          label="Days before a shop with fewer sales is flagged"
          inputMode="numeric"
          hint="A signed-up shop that has not recorded that many sales after this many days shows as “Not using it”, to the rep and to you."
          value={v.days}
          onChange={set("days")}
        />
        {error ? <p className="field-error" role="alert">{error}</p> : null}
        <Button type="submit" className="btn-small">Save settings</Button>
      </form>
      <form className="form card" noValidate onSubmit={(e) => (e.preventDefault(), void saveTraining())}>
        <SwitchRow
          label="Reps must pass training before selling"
          hint={`${moduleCount} parts, each with a 5-question quiz, then a 20-question final exam. Until a rep passes, their code, link, QR and "Add shop" stay locked. Off: every rep can sell; training stays open to everyone.`}
          checked={on}
          onChange={setOn}
        />
        <Field label="Pass mark (%)" inputMode="numeric" hint="Between 50 and 100. The same mark for every quiz and the final exam." error={trainingError || undefined} value={v.pass} onChange={set("pass")} />
        <Button type="submit" className="btn-small">Save training settings</Button>
      </form>
    </div>
  );
}
