// Choosing one business: a search over at most 6 matches, then the choice with "Change".
import { useState } from "react";
import { adminApi, type BusinessRow } from "../api";
import { ownerContactLine } from "../format";
import { useAdminQuery } from "../query";
import { AdminSearch, useDebounced } from "./search";

export function BusinessPicker({ value, onChange }: { value: BusinessRow | null; onChange: (b: BusinessRow | null) => void }) {
  const [search, setSearch] = useState("");
  const settled = useDebounced(search.trim());
  const q = useAdminQuery(["business-picker", settled], () => adminApi.businesses(settled, "all", 6, 0), !value);
  if (value)
    return (
      <div className="card admin-row">
        <strong>{value.name || "Unnamed"}</strong>
        <button type="button" className="admin-link" onClick={() => onChange(null)}>
          Change
        </button>
      </div>
    );
  const rows = q.data?.rows ?? [];
  return (
    <div className="admin-picker">
      <AdminSearch placeholder="Find a business" value={search} onChange={setSearch} />
      {q.data && rows.length === 0 ? <p className="hint">No business matches.</p> : null}
      <ul className="admin-list">
        {rows.map((b) => (
          <li key={b.id}>
            <button type="button" className="card admin-pick" onClick={() => onChange(b)}>
              <strong>{b.name || "Unnamed"}</strong>
              <span className="hint">{ownerContactLine(b)}</span>
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
}
