// Month by month under the chosen scenario, with its CSV export.
import { Button } from "../../ui/kit";
import { formatMoney } from "../format";
import { Section } from "../ui/blocks";
import type { Mode, MonthRow } from "./model";
import { csvName, projectionCsv, projectionNumber, shortMonth } from "./texts";

function download(name: string, text: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: "text/csv;charset=utf-8" }));
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

export function MonthTable({ rows, mode }: { rows: MonthRow[]; mode: Mode }) {
  return (
    <Section title="Month by month">
      <Button kind="secondary" className="btn-small" onClick={() => download(csvName(mode, Date.now()), projectionCsv(rows))}>
        Export CSV
      </Button>
      <div className="admin-table-wrap">
        <table className="admin-table">
          <thead>
            <tr>
              <th>Month</th>
              <th>New businesses</th>
              <th>Businesses</th>
              <th>Active</th>
              <th>Sales recorded</th>
              <th>Value of sales</th>
              <th>Website visitors</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((r) => (
              <tr key={r.month}>
                <td>
                  {shortMonth(r.month)}
                  {r.inProgress ? <span className="hint"> in progress</span> : null}
                </td>
                <td>{projectionNumber(r.newBusinesses)}</td>
                <td>{projectionNumber(r.businesses)}</td>
                <td>{projectionNumber(r.active)}</td>
                <td>{projectionNumber(r.sales)}</td>
                <td>{formatMoney(r.value)}</td>
                <td>{projectionNumber(r.visitors)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </Section>
  );
}
