// One partner's review: what they sent, then the status, code and private note. Only a Super
// Admin may change them; everyone else reads.
import { useEffect, useState } from "react";
import { Dialog } from "../../ui/kit";
import { cleanCode, inviteLink } from "../../portals/referrals/codes";
import { adminApi } from "../api";
import { formatDate, phoneDisplay } from "../format";
import { adminAction, OptionPills } from "../ui/blocks";
import "./referrals.css";

export interface PartnerRow {
  id: string;
  name: string;
  email: string | null;
  phone: string;
  code: string;
  channel: string;
  audience: string;
  status: "pending" | "active" | "paused" | "rejected";
  admin_note: string;
  created_at: string;
  signups: number;
}

type Status = PartnerRow["status"];

const choices: { value: Status; label: string; hint: string }[] = [
  { value: "active", label: "Active", hint: "The code works for new shops." },
  { value: "paused", label: "Paused", hint: "The code stops working for new shops." },
  { value: "rejected", label: "Rejected", hint: "The application is turned down." },
  { value: "pending", label: "Keep pending", hint: "Decide later." },
];

export function PartnerReview({ partner, canEdit, onClose }: { partner: PartnerRow | null; canEdit: boolean; onClose: () => void }) {
  const [status, setStatus] = useState<Status>("active");
  const [code, setCode] = useState("");
  const [note, setNote] = useState("");
  const [busy, setBusy] = useState(false);
  useEffect(() => {
    if (!partner) return;
    setStatus(partner.status === "pending" ? "active" : partner.status);
    setCode(partner.code);
    setNote(partner.admin_note ?? "");
  }, [partner]);
  if (!partner) return null;
  const offered = choices.filter((c) => c.value !== "pending" || partner.status === "pending");

  async function save() {
    if (!partner) return;
    setBusy(true);
    const done = await adminAction(() => adminApi.savePartner(partner.id, { status, code, admin_note: note }), "Partner saved");
    setBusy(false);
    if (done) onClose();
  }

  return (
    <Dialog open onOpenChange={(open) => (!open && !busy ? onClose() : undefined)} title={partner.name} className="admin-dialog partner-review">
      <h2>{partner.name}</h2>
      <p className="hint">
        Applied {formatDate(partner.created_at)}. Link: {inviteLink(partner.code) || partner.code}
      </p>
      <dl className="admin-details">
        <dt>Email</dt>
        <dd>{partner.email || "–"}</dd>
        <dt>M-Pesa number</dt>
        <dd>{partner.phone ? phoneDisplay(partner.phone) : "–"}</dd>
        <dt>Where they post</dt>
        <dd>{partner.channel || "–"}</dd>
        <dt>Who follows them</dt>
        <dd>{partner.audience || "–"}</dd>
      </dl>
      {canEdit ? (
        <>
          <p className="label">Status</p>
          <OptionPills label="Status" options={offered} value={status} onChange={setStatus} />
          <p className="hint">{choices.find((c) => c.value === status)?.hint}</p>
          <div className="field">
            <label htmlFor="partner-code">Code</label>
            <input id="partner-code" value={code} autoCapitalize="characters" spellCheck={false} onChange={(e) => setCode(cleanCode(e.target.value).slice(0, 12))} />
          </div>
          <div className="field">
            <label htmlFor="partner-note">Private note</label>
            <textarea id="partner-note" className="admin-note" placeholder="Only admins see this" value={note} onChange={(e) => setNote(e.target.value)} />
          </div>
        </>
      ) : (
        <p className="hint">Only a Super Admin can change a partner's status or code.</p>
      )}
      <div className="admin-actions">
        <button type="button" className="btn btn-secondary btn-small" disabled={busy} onClick={onClose}>
          Close
        </button>
        {canEdit ? (
          <button type="button" className="btn btn-primary btn-small" disabled={busy} onClick={() => void save()}>
            Save
          </button>
        ) : null}
      </div>
    </Dialog>
  );
}
