// Signed up: the shops the platform has confirmed as the rep's, and whether they use the app.
import { EmptyState, StatTile, StatusPill } from "../kit";
import { formatDate } from "../../portals/rep/dates";
import type { RepHome } from "../../portals/rep/types";
import type { RepLanguage, RepT } from "./copy";
import { shopStateKey } from "./labels";

export function SignedUpTab({ t, lang, home }: { t: RepT; lang: RepLanguage; home: RepHome }) {
  return (
    <div className="rep-stack">
      <p className="hint">{t("signedIntro")}</p>
      <div className="tiles">
        <StatTile label={t("signups")} value={home.totals.signups} />
        <StatTile label={t("usingIt")} value={home.totals.using} tone="good" />
      </div>
      {home.shops.length ? (
        <ul className="rep-rows">
          {home.shops.map((s, i) => (
            <li key={`${s.name}-${s.signed_at}-${i}`} className="rep-row rep-static">
              <span className="row-text">
                <span className="row-title">{s.name || "—"}</span>
                <span className="row-subtitle">
                  {t("joined", { date: formatDate(s.signed_at, lang) })} · {s.sales === 1 ? t("oneSale") : t("salesRecorded", { n: s.sales })}
                </span>
                {s.state === "quiet" ? <span className="hint">{t("quietHint")}</span> : null}
              </span>
              <StatusPill tone={s.state === "using" ? "good" : s.state === "quiet" ? "bad" : "neutral"}>{t(shopStateKey[s.state])}</StatusPill>
            </li>
          ))}
        </ul>
      ) : (
        <EmptyState title={t("noSignups")} />
      )}
      <p className="hint">{t("usingRule", { n: home.rules.active_sales })}</p>
    </div>
  );
}
