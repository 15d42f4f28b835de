// One activity entry in full: when, who, the fields before and after, and its other details.
import type { ActivityEntry } from "../../lib/activity";
import { actionLabel, detailValue, entryDetails, fieldLabel, type ValueText } from "../../lib/activity/browse";
import { formatDateTime } from "../../lib/i18n";
import { getStoredLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { Sheet } from "../kit";

export function ActivityEntrySheet({ entry, onClose }: { entry: ActivityEntry; onClose: () => void }) {
  const t = useT();
  const language = getStoredLanguage() ?? "en";
  const fmt: ValueText = { t, dateTime: (time) => formatDateTime(time, language) };
  const { changes, others } = entryDetails(entry);
  return (
    <Sheet open onOpenChange={(open) => !open && onClose()} title={actionLabel(t, entry.action)} description={entry.summary || undefined}>
      <div className="activity-entry">
        <p className="activity-entry-when">
          {formatDateTime(entry.at, language)} · {entry.created_by?.trim() || t("otActNoName")}
        </p>
        {changes.length > 0 && (
          <table className="activity-changes">
            <thead>
              <tr>
                <th scope="col" />
                <th scope="col">{t("otActBefore")}</th>
                <th scope="col">{t("otActAfter")}</th>
              </tr>
            </thead>
            <tbody>
              {changes.map((c) => (
                <tr key={c.field}>
                  <th scope="row">{fieldLabel(t, c.field)}</th>
                  <td>{detailValue(c.field, c.before, fmt)}</td>
                  <td>{detailValue(c.field, c.after, fmt)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
        {others.length > 0 && (
          <dl className="activity-details">
            {others.map((d) => (
              <div key={d.field}>
                <dt>{fieldLabel(t, d.field)}:</dt>
                <dd>{detailValue(d.field, d.value, fmt)}</dd>
              </div>
            ))}
          </dl>
        )}
      </div>
    </Sheet>
  );
}
