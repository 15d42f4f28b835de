// The tables of the sources page: new visitors under one heading each (a channel, a source, a
// landing page, a campaign) and how many of them went on to the app, an account and a shop.
import type { ReactNode } from "react";
import { formatCount, percent } from "../format";
import { EmptyBox } from "../ui/blocks";

export interface ReachRow {
  key: string;
  what: ReactNode;
  visitors: number;
  opened_app: number;
  accounts?: number;
  businesses: number;
  extra?: ReactNode;
}

export function openedText(opened: number, visitors: number): string {
  return `${formatCount(opened)} · ${percent(opened, visitors)}`;
}

export function ReachTable({ head, rows, empty, visitorsHead = "New visitors", extraHead, accounts = true }: {
  head: string;
  rows: ReachRow[];
  empty: string;
  visitorsHead?: string;
  extraHead?: string;
  accounts?: boolean;
}) {
  if (rows.length === 0) return <EmptyBox>{empty}</EmptyBox>;
  return (
    <div className="admin-table-wrap">
      <table className="admin-table">
        <thead>
          <tr>
            <th>{head}</th>
            {extraHead ? <th>{extraHead}</th> : null}
            <th>{visitorsHead}</th>
            <th>Opened app</th>
            {accounts ? <th>Accounts</th> : null}
            <th>Businesses</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((r) => (
            <tr key={r.key}>
              <td>{r.what}</td>
              {extraHead ? <td>{r.extra}</td> : null}
              <td>{formatCount(r.visitors)}</td>
              <td>{openedText(r.opened_app, r.visitors)}</td>
              {accounts ? <td>{formatCount(r.accounts ?? 0)}</td> : null}
              <td>{formatCount(r.businesses)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
