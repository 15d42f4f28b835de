// The AI tools: the switch for every shop, what they cost, the models and the day's ceilings,
// and the shops that used them most.
import { useState } from "react";
import { adminApi } from "../api";
import { formatCount } from "../format";
import { adminCan, useMe } from "../me";
import { useAdminQuery } from "../query";
import { ConfirmDialog } from "../ui/confirm";
import { PeriodPills, usePeriod } from "../insights/period";
import { adminAction, Badge, EmptyBox, ErrorBox, Loading, PageFrame, Section, StatCard } from "../ui/blocks";
import { Button } from "../../ui/kit";
import { AiSettingsForm } from "./AiSettingsForm";
import { aiCost, hasPrice, kes, type AiSettings } from "./rules";
import "./settings.css";

type Feature = "photo" | "help" | "voice" | "message";
interface Overview {
  days: number;
  settings: AiSettings | null;
  totals: { feature: Feature; model: string; uses: number; failed: number; input_tokens: number; output_tokens: number }[];
  businesses: { business_id: string; name: string | null; is_test: boolean; feature: Feature; model: string; uses: number; input_tokens: number; output_tokens: number }[];
  today: { photo: number; text: number };
}

const TOOLS: [Feature, string][] = [
  ["photo", "Photo pages"],
  ["help", "Help answers"],
  ["voice", "Voice sales"],
  ["message", "Messages"],
];

export function AiPage() {
  const [days, setDays] = usePeriod();
  const q = useAdminQuery(["ai", days], () => adminApi.aiOverview(days) as Promise<unknown> as Promise<Overview>);
  return (
    <PageFrame title="AI tools and cost" actions={<PeriodPills value={days} onChange={setDays} />}>
      {q.error && !q.data ? (
        <ErrorBox error={q.error} onRetry={q.refetch} />
      ) : !q.data ? (
        <Loading />
      ) : !q.data.settings ? (
        <EmptyBox>The AI settings are missing from the database.</EmptyBox>
      ) : (
        <Loaded o={q.data} settings={q.data.settings} />
      )}
    </PageFrame>
  );
}

function Loaded({ o, settings: s }: { o: Overview; settings: AiSettings }) {
  const may = adminCan(useMe(), "everything");
  const [asking, setAsking] = useState(false);
  const rate = Number(s.kes_per_usd);
  const costOf = (rows: Parameters<typeof aiCost>[0][]) => rows.reduce((sum, r) => sum + aiCost(r, rate), 0);
  const total = costOf(o.totals);
  const uses = o.totals.reduce((n, r) => n + Number(r.uses), 0);
  const unpriced = [...new Set(o.totals.map((r) => r.model).filter((m) => m && !hasPrice(m)))];
  const shops = new Map<string, { name: string; is_test: boolean; uses: Record<Feature, number>; cost: number }>();
  for (const b of o.businesses) {
    const shop = shops.get(b.business_id) ?? { name: b.name || "Unnamed business", is_test: b.is_test, uses: { photo: 0, help: 0, voice: 0, message: 0 }, cost: 0 };
    shop.uses[b.feature] = (shop.uses[b.feature] ?? 0) + Number(b.uses);
    shop.cost += aiCost(b, rate);
    shops.set(b.business_id, shop);
  }
  const ranked = [...shops.entries()].sort((a, b) => b[1].cost - a[1].cost);
  return (
    <>
      <Section title="AI in the app">
        <div className="card admin-stack">
          <div className="admin-row">
            <Badge tone={s.enabled ? "good" : "bad"}>{s.enabled ? "On" : "Off for every shop"}</Badge>
            {may ? (
              <Button
                kind={s.enabled ? "danger" : "primary"}
                className="btn-small"
                onClick={() => (s.enabled ? setAsking(true) : void adminAction(() => adminApi.saveAiSettings({ enabled: true }), "AI switched on across the app"))}
              >
                {s.enabled ? "Switch AI off" : "Switch AI on"}
              </Button>
            ) : (
              <span className="hint">Only a Super Admin can change this.</span>
            )}
          </div>
          <p>
            {s.enabled
              ? "Photo reading, photo bills and receipts, the help assistant, smarter voice sales and message writing are available, within the switches in Features."
              : "Every AI tool is hidden in the app and the server refuses every AI call, so nothing is spent. Everything else in the app works as before."}
          </p>
          <p className="hint">Server calls stop at once. Phones hide the tools the next time they fetch their settings (within about 30 minutes when online). The auto blog has its own switch.</p>
        </div>
      </Section>
      <div className="admin-stats">
        <StatCard label={`Cost, last ${o.days} days`} value={kes(total)} hint={`At KES ${rate} to the dollar`} />
        <StatCard label="Uses" value={formatCount(uses)} />
        <StatCard label="Photo pages today" value={`${formatCount(o.today.photo)} of ${formatCount(s.photo_day_cap)}`} tone={o.today.photo >= s.photo_day_cap ? "bad" : "neutral"} hint="All shops together" />
        <StatCard label="Other uses today" value={`${formatCount(o.today.text)} of ${formatCount(s.text_day_cap)}`} tone={o.today.text >= s.text_day_cap ? "bad" : "neutral"} hint="All shops together" />
      </div>
      <Section title="By tool">
        <div className="admin-table-wrap">
          <table className="admin-table">
            <thead>
              <tr>
                <th>Tool</th>
                <th>Uses</th>
                <th>Failed</th>
                <th>Cost</th>
                <th>Cost for one</th>
              </tr>
            </thead>
            <tbody>
              {TOOLS.map(([key, label]) => {
                const rows = o.totals.filter((r) => r.feature === key);
                const n = rows.reduce((x, r) => x + Number(r.uses), 0);
                const cost = costOf(rows);
                return (
                  <tr key={key}>
                    <td>{label}</td>
                    <td>{formatCount(n)}</td>
                    <td>{formatCount(rows.reduce((x, r) => x + Number(r.failed), 0))}</td>
                    <td>{kes(cost)}</td>
                    <td>{n ? kes(cost / n) : "–"}</td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
        <p className="hint">Cost is worked out from the tokens each call used and Anthropic's list prices, so it is close to the bill but not the bill itself. A failed call can still cost money.</p>
        {unpriced.length ? <p className="hint">No price is on file for {unpriced.join(", ")}: its cost is shown at the Sonnet price.</p> : null}
      </Section>
      <AiSettingsForm settings={s} may={may} />
      <Section title="Shops that used it most">
        {ranked.length === 0 ? (
          <EmptyBox>No shop has used an AI tool in this period.</EmptyBox>
        ) : (
          <div className="admin-table-wrap">
            <table className="admin-table">
              <thead>
                <tr>
                  <th>Shop</th>
                  {TOOLS.map(([k, l]) => (
                    <th key={k}>{l}</th>
                  ))}
                  <th>Cost</th>
                </tr>
              </thead>
              <tbody>
                {ranked.map(([id, shop]) => (
                  <tr key={id}>
                    <td>
                      {shop.name} {shop.is_test ? <Badge tone="warn">Test</Badge> : null}
                    </td>
                    {TOOLS.map(([k]) => (
                      <td key={k}>{formatCount(shop.uses[k])}</td>
                    ))}
                    <td>{kes(shop.cost)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )}
      </Section>
      <ConfirmDialog
        open={asking}
        onOpenChange={setAsking}
        title="Switch AI off for every shop?"
        body="Photo reading, photo bills, the help assistant, smarter voice sales and message writing stop for all shops at once. Voice sales still work without AI, using the phone's own matching. You can switch it back on at any time."
        confirmLabel="Switch AI off"
        onConfirm={() => adminAction(() => adminApi.saveAiSettings({ enabled: false }), "AI switched off across the app")}
      />
    </>
  );
}
