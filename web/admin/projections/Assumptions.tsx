// The assumptions box: a scenario to pick, or the page's own numbers typed over it.
import { Button, Field } from "../../ui/kit";
import { OptionPills, Section } from "../ui/blocks";
import { INPUT_KEYS, type InputKey, type Inputs, type Mode } from "./model";
import { MODE_LABELS, longMonth } from "./texts";
import type { OwnNumbers } from "./view";

const BOXES: Record<InputKey, { label: (first: string) => string; unit: string; step?: number }> = {
  newBusinesses: { label: (m) => `New businesses in ${m}`, unit: "/ month" },
  signupGrowth: { label: () => "Sign-up growth", unit: "% / month" },
  keepUsing: { label: () => "Still using the app a month later", unit: "%" },
  salesPerBusiness: { label: () => "Sales per active business", unit: "/ month" },
  averageSale: { label: () => "Average sale", unit: "KES", step: 10 },
  visitors: { label: (m) => `Website visitors in ${m}`, unit: "/ month", step: 10 },
  visitorGrowth: { label: () => "Visitor growth", unit: "% / month" },
};

export function Assumptions({ mode, own, inputs, notes, firstMonth, onMode, onType, onClear }: {
  mode: Mode;
  own: OwnNumbers | null;
  inputs: Inputs;
  notes: Record<InputKey, string>;
  firstMonth: string;
  onMode: (mode: Mode) => void;
  onType: (key: InputKey, text: string) => void;
  onClear: () => void;
}) {
  const modes: Mode[] = own ? ["cautious", "expected", "ambitious", "own"] : ["cautious", "expected", "ambitious"];
  return (
    <Section title="Assumptions">
      <p className="hint">Pick a scenario or type your own numbers. The note under each box shows what has actually been measured so far.</p>
      <div className="admin-actions">
        <OptionPills label="Scenario" options={modes.map((m) => ({ value: m, label: MODE_LABELS[m] }))} value={mode} onChange={onMode} />
        <Button kind="secondary" className="btn-small" onClick={onClear}>
          Clear
        </Button>
      </div>
      <div className="projection-inputs">
        {INPUT_KEYS.map((k) => (
          <Field
            key={k}
            type="number"
            inputMode="decimal"
            step={BOXES[k].step ?? "any"}
            label={`${BOXES[k].label(longMonth(firstMonth))} (${BOXES[k].unit})`}
            value={mode === "own" && own ? (own[k] ?? "") : String(inputs[k])}
            onChange={(text) => onType(k, text)}
            hint={notes[k]}
          />
        ))}
      </div>
    </Section>
  );
}
