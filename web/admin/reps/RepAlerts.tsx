// "Worth a look" on the team page: each alert with a link to its rep.
import { Link } from "react-router";
import type { RepAlert } from "./alerts";

export function RepAlerts({ alerts }: { alerts: RepAlert[] }) {
  if (alerts.length === 0) return null;
  return (
    <>
      <h3>Worth a look</h3>
      <ul className="admin-list">
        {alerts.map((a, i) => (
          <li key={i} className={`card admin-box admin-row reps-alert${a.serious ? " tone-bad" : ""}`}>
            <span>{a.text}</span>
            <Link to={`/admin/reps/${a.repId}`}>Open</Link>
          </li>
        ))}
      </ul>
    </>
  );
}
