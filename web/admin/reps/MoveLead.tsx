// Giving a shop the platform has not matched to another rep, with its notes and follow-up date.
import { useId, useState } from "react";
import { Button, Dialog } from "../../ui/kit";
import type { RepLead } from "../../portals/rep/types";
import { adminAction } from "../ui/blocks";
import { repsApi, type ConsoleRep } from "./api";

/** The reps a shop can go to: everyone not marked left, other than the one who has it. */
export function moveTargets<R extends Pick<ConsoleRep, "id" | "status">>(lead: Pick<RepLead, "rep_id">, reps: R[]): R[] {
  return reps.filter((r) => r.status !== "left" && r.id !== lead.rep_id);
}

export function MoveLeadDialog({ lead, reps, onClose }: { lead: RepLead; reps: ConsoleRep[]; onClose: () => void }) {
  const targets = moveTargets(lead, reps);
  const [to, setTo] = useState(targets[0]?.id ?? "");
  const [busy, setBusy] = useState(false);
  const selectId = useId();
  const move = async () => {
    setBusy(true);
    if (await adminAction(() => repsApi.moveRepLead(lead.id, to), "Shop moved")) onClose();
    setBusy(false);
  };
  return (
    <Dialog open onOpenChange={(o) => !o && !busy && onClose()} title={`Move ${lead.shop_name}`} className="admin-dialog">
      <h2>Move {lead.shop_name}</h2>
      <p className="hint">Now with {lead.rep_name}. The shop, its notes and follow-up date go to the rep you choose.</p>
      <div className="field">
        <label htmlFor={selectId}>Give it to</label>
        <select id={selectId} className="admin-select" value={to} onChange={(e) => setTo(e.target.value)}>
          {targets.map((r) => (
            <option key={r.id} value={r.id}>
              {r.name}
            </option>
          ))}
        </select>
      </div>
      <div className="admin-actions">
        <Button kind="secondary" className="btn-small" disabled={busy} onClick={onClose}>
          Cancel
        </Button>
        <Button className="btn-small" disabled={busy || !to} onClick={() => void move()}>
          Move
        </Button>
      </div>
    </Dialog>
  );
}
