// The signed-in rep's home: the paused notice, the bar of shops waiting on this phone, the
// tabs and the shop dialog that Today and Shops open.
import { useMemo, useState } from "react";
import { Button, EmptyState, PageSkeleton } from "../kit";
import { mergeRepLeads, OUTBOX_LIMIT, OUTBOX_WARN_AT } from "../../portals/rep/outbox";
import type { LeadStage, RepLead } from "../../portals/rep/types";
import { repErrorText, type RepLanguage, type RepT } from "./copy";
import { RankingTab } from "./RankingTab";
import { ShopDialog } from "./ShopDialog";
import { ShopsTab, type ShopFilter } from "./ShopsTab";
import { SignedUpTab } from "./SignedUpTab";
import { TodayTab } from "./TodayTab";
import { TrainingTab } from "./TrainingTab";
import { sellingLocked, useOutbox, useRepData } from "./use-rep-data";

type Tab = "today" | "shops" | "signed" | "ranking" | "training";
const TABS: [Tab, Parameters<RepT>[0]][] = [
  ["today", "tabToday"],
  ["shops", "tabShops"],
  ["signed", "tabSigned"],
  ["ranking", "tabRanking"],
  ["training", "tabTraining"],
];

export function RepHomeView({ t, lang, email }: { t: RepT; lang: RepLanguage; email: string }) {
  const { state, training, reload, flush, updateTraining } = useRepData(t);
  const queued = useOutbox();
  const locked = sellingLocked(training);
  const trainingState = training.kind === "ready" ? training.state : null;
  // Why selling is locked: the course not passed, or a training state not read yet.
  const lock = !locked ? null : training.kind === "ready" ? "training" : training.kind === "error" ? "failed" : "checking";
  const [tab, setTab] = useState<Tab | null>(null);
  const [filter, setFilter] = useState<ShopFilter>("open");
  const [dialog, setDialog] = useState<{ lead: RepLead | null } | null>(null);
  const home = state.kind === "ready" ? state.home : null;
  const leads = useMemo(() => mergeRepLeads(home?.leads ?? [], queued), [home, queued]);

  if (state.kind === "loading") return <PageSkeleton />;
  if (state.kind === "error")
    return (
      <section className="card rep-card">
        <p role="alert">{repErrorText(t, state.error)}</p>
        <Button onClick={() => void reload()}>{t("tryAgain")}</Button>
      </section>
    );
  if (!home) return <EmptyState title={t("notOnTeam")} hint={t("notOnTeamHint", { email })} />;

  const canSave = home.rep.status === "active";
  const canAdd = canSave && !locked;
  const shown: Tab = tab ?? (lock === "training" ? "training" : "today");
  const showShops = (f: ShopFilter | LeadStage) => {
    setFilter(f);
    setTab("shops");
  };
  const add = () => setDialog({ lead: null });

  return (
    <div className="rep-home">
      {!canSave ? (
        <section className="notice rep-paused" role="status">
          <strong>{t("pausedTitle")}</strong>
          <p>{t("pausedBody")}</p>
        </section>
      ) : null}
      {queued.length ? (
        <section className="notice rep-outbox" role="status">
          <p>{t("waiting", { n: queued.length })}</p>
          {queued.length >= OUTBOX_LIMIT ? <p className="field-error">{t("queueFull", { max: OUTBOX_LIMIT })}</p> : queued.length >= OUTBOX_WARN_AT ? <p>{t("queueNearlyFull", { n: queued.length, max: OUTBOX_LIMIT })}</p> : null}
          <Button kind="secondary" className="btn-small" onClick={() => void flush()}>
            {t("sendNow")}
          </Button>
        </section>
      ) : null}

      <div className="rep-tab-body">
        {shown === "today" ? <TodayTab t={t} lang={lang} home={home} leads={leads} canAdd={canAdd} lock={lock} onAdd={add} onOpen={(lead) => setDialog({ lead })} onShow={showShops} onTraining={() => setTab("training")} onRetry={() => void reload()} /> : null}
        {shown === "shops" ? <ShopsTab t={t} lang={lang} leads={leads} filter={filter} onFilter={setFilter} canAdd={canAdd} onAdd={add} onOpen={(lead) => setDialog({ lead })} /> : null}
        {shown === "signed" ? <SignedUpTab t={t} lang={lang} home={home} /> : null}
        {shown === "ranking" ? <RankingTab t={t} lang={lang} home={home} /> : null}
        {shown === "training" ? <TrainingTab t={t} lang={lang} state={trainingState} rules={home.rules} onState={updateTraining} /> : null}
      </div>

      <nav className="rep-tabs" aria-label={t("portal")}>
        {TABS.map(([id, key]) => (
          <button key={id} type="button" className={`rep-tab${shown === id ? " active" : ""}`} aria-current={shown === id ? "page" : undefined} onClick={() => setTab(id)}>
            {t(key)}
          </button>
        ))}
      </nav>

      {dialog ? <ShopDialog t={t} lang={lang} lead={dialog.lead} canSave={canSave} onClose={() => setDialog(null)} onSaved={() => void reload()} /> : null}
    </div>
  );
}
