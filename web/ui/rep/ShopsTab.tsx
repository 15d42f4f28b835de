// Shops: the rep's list with search and stage filters.
import { useMemo, useState } from "react";
import { Button, EmptyState, SearchBox, StatusPill } from "../kit";
import { displayPhone } from "../../portals/referrals/phone";
import { daysLate, formatDate } from "../../portals/rep/dates";
import { openStages, type LeadStage, type LostReason, type RepLead } from "../../portals/rep/types";
import type { RepLanguage, RepT } from "./copy";
import { reasonKey, stageKey } from "./labels";

export type ShopFilter = "open" | "all" | LeadStage;
const FILTERS: ShopFilter[] = ["open", "all", "new", "visited", "demo", "signed_up", "lost"];

/** Name, owner or area containing the text; or, for 3 or more digits, a phone containing them. */
export function matchesSearch(lead: RepLead, text: string): boolean {
  const q = text.trim().toLowerCase();
  if (!q) return true;
  if ([lead.shop_name, lead.owner_name, lead.area].some((f) => (f ?? "").toLowerCase().includes(q))) return true;
  const digits = q.replace(/\D/g, "").replace(/^0+/, "");
  return digits.length >= 3 && (lead.phone ?? "").includes(digits);
}

export function inFilter(lead: RepLead, filter: ShopFilter): boolean {
  return filter === "all" ? true : filter === "open" ? openStages.includes(lead.stage) : lead.stage === filter;
}

interface Props {
  t: RepT;
  lang: RepLanguage;
  leads: RepLead[];
  filter: ShopFilter;
  onFilter: (f: ShopFilter) => void;
  canAdd: boolean;
  onAdd: () => void;
  onOpen: (lead: RepLead) => void;
}

export function ShopsTab({ t, lang, leads, filter, onFilter, canAdd, onAdd, onOpen }: Props) {
  const [search, setSearch] = useState("");
  const found = useMemo(() => leads.filter((l) => matchesSearch(l, search)), [leads, search]);
  const rows = found.filter((l) => inFilter(l, filter)).slice(0, 300);
  const label = (f: ShopFilter) => (f === "open" ? t("fOpen") : f === "all" ? t("fAll") : t(stageKey[f]));
  return (
    <div className="rep-stack">
      <div className="rep-search">
        <SearchBox placeholder={t("search")} value={search} onChange={setSearch} />
        <Button disabled={!canAdd} onClick={onAdd}>
          {t("addShop")}
        </Button>
      </div>
      <div className="chip-row" role="group" aria-label={t("tabShops")}>
        {FILTERS.map((f) => (
          <button key={f} type="button" className={`chip ${filter === f ? "tone-on" : "tone-plain"}`} aria-pressed={filter === f} onClick={() => onFilter(f)}>
            {label(f)} {found.filter((l) => inFilter(l, f)).length}
          </button>
        ))}
      </div>
      {rows.length ? (
        <ul className="rep-rows">
          {rows.map((l) => (
            <li key={l.id}>
              <button type="button" className="rep-row" onClick={() => onOpen(l)}>
                <span className="row-text">
                  <span className="row-title">{l.shop_name}</span>
                  <span className="row-subtitle">{[l.owner_name, l.area, l.phone ? displayPhone(l.phone) : ""].filter(Boolean).join(" · ")}</span>
                  <span className="rep-badges">
                    <StatusPill tone={l.stage === "lost" ? "bad" : l.stage === "signed_up" ? "good" : "neutral"}>{t(stageKey[l.stage])}</StatusPill>
                    {l.waiting ? <StatusPill tone="warn">{t("waitingBadge")}</StatusPill> : null}
                    {l.verified ? <StatusPill tone="good">{t("confirmed")}</StatusPill> : null}
                    {l.stage === "signed_up" && !l.verified ? <StatusPill tone="warn">{t("notConfirmed")}</StatusPill> : null}
                    {l.already_shop ? <StatusPill>{t("alreadyOn")}</StatusPill> : null}
                    {l.stage === "lost" && Object.hasOwn(reasonKey, l.lost_reason) ? <StatusPill>{t(reasonKey[l.lost_reason as LostReason])}</StatusPill> : null}
                    {l.next_follow_up && openStages.includes(l.stage) ? (
                      <StatusPill tone={daysLate(l.next_follow_up) > 0 ? "bad" : daysLate(l.next_follow_up) === 0 ? "good" : "neutral"}>
                        {t("followOn", { date: formatDate(l.next_follow_up.slice(0, 10), lang) })}
                      </StatusPill>
                    ) : null}
                  </span>
                </span>
              </button>
            </li>
          ))}
        </ul>
      ) : (
        <EmptyState title={leads.length ? t("nothingMatches") : t("noShops")} />
      )}
    </div>
  );
}
