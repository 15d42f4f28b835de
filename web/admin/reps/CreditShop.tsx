// Crediting a shop to a rep by hand, for a shop they signed up that was not counted by itself.
import { useState } from "react";
import { Button, Dialog } from "../../ui/kit";
import { adminApi } from "../api";
import { formatDate, ownerContactLine } from "../format";
import { useAdminQuery } from "../query";
import { adminAction, EmptyBox } from "../ui/blocks";
import { AdminSearch, useDebounced } from "../ui/search";
import { repsApi } from "./api";

export function CreditShopDialog({ repId, repName, onClose }: { repId: string; repName: string; onClose: () => void }) {
  const [search, setSearch] = useState("");
  const settled = useDebounced(search.trim());
  const q = useAdminQuery(["rep-credit", settled], () => adminApi.businesses(settled, "", 8, 0), settled.length >= 2);
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()} title={`Credit a shop to ${repName}`} className="admin-dialog">
      <h2>Credit a shop to {repName}</h2>
      <p className="hint">For a shop this rep signed up that was not counted automatically. A shop held by another rep moves to this one.</p>
      <AdminSearch placeholder="Search shop name, owner or phone" value={search} onChange={setSearch} />
      {settled.length >= 2 && q.data ? (
        q.data.rows.length === 0 ? (
          <EmptyBox>No shop matches.</EmptyBox>
        ) : (
          <ul className="admin-list">
            {q.data.rows.map((b) => (
              <li key={b.id} className="admin-row">
                <span>
                  <strong>{b.name || "Unnamed shop"}</strong>
                  <span className="hint"> {[ownerContactLine(b), b.registered_at ? `joined ${formatDate(b.registered_at)}` : ""].filter(Boolean).join(" · ")}</span>
                </span>
                <Button className="btn-small" onClick={() => void adminAction(() => repsApi.setRepSignup(b.id, repId), "Shop credited").then((ok) => ok && onClose())}>
                  Credit
                </Button>
              </li>
            ))}
          </ul>
        )
      ) : null}
      <div className="admin-actions">
        <Button kind="secondary" className="btn-small" onClick={onClose}>
          Cancel
        </Button>
      </div>
    </Dialog>
  );
}
