// Ranking: this month's sign-ups across the team, in the backend's order.
import { EmptyState } from "../kit";
import { formatMonth } from "../../portals/rep/dates";
import type { RepHome } from "../../portals/rep/types";
import type { RepLanguage, RepT } from "./copy";

export function RankingTab({ t, lang, home }: { t: RepT; lang: RepLanguage; home: RepHome }) {
  return (
    <div className="rep-stack">
      <section>
        <h1>{formatMonth(home.period, lang)}</h1>
        <p className="hint">{t("rankingIntro")}</p>
      </section>
      {home.leaderboard.length ? (
        <ol className="rep-rows">
          {home.leaderboard.map((r, i) => (
            <li key={`${r.name}-${i}`} className={`rep-row rep-static${r.me ? " rep-me" : ""}`}>
              <span className="rep-place">{i + 1}</span>
              <span className="row-text">
                <span className="row-title">{r.me ? t("you") : r.name}</span>
                <span className="row-subtitle">{t("usingN", { n: r.using })}</span>
              </span>
              <strong className="rep-count">{r.signups}</strong>
            </li>
          ))}
        </ol>
      ) : (
        <EmptyState title={t("noBoard")} />
      )}
    </div>
  );
}
