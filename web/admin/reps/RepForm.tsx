// Adding or editing a rep, and the invite dialog a new rep's link opens in.
import "./reps.css";
import { useState } from "react";
import { toast } from "sonner";
import { Button, Dialog, Field } from "../../ui/kit";
import { whatsappLink } from "../../lib/region/messaging";
import { adminErrorText } from "../api";
import { refreshAdminQueries } from "../query";
import { repInviteLink, repsApi, type ConsoleRep, type RepSettings } from "./api";

const isCount = (v: string) => v.trim() === "" || /^\d+$/.test(v.trim());
const cleanCode = (v: string) => v.toUpperCase().replace(/[^A-Z0-9]/g, "").slice(0, 12);

export function RepForm({ rep, settings, onClose, onInvite }: { rep: ConsoleRep | null; settings: RepSettings | undefined; onClose: () => void; onInvite: (name: string, phone: string, token: string) => void }) {
  const [name, setName] = useState(rep?.name ?? "");
  const [phone, setPhone] = useState(rep?.phone ?? "");
  const [email, setEmail] = useState(rep?.email ?? "");
  const [area, setArea] = useState(rep?.area ?? "");
  const [code, setCode] = useState(rep?.code ?? "");
  const [leads, setLeads] = useState(rep?.target_leads == null ? "" : String(rep.target_leads));
  const [signups, setSignups] = useState(rep?.target_signups == null ? "" : String(rep.target_signups));
  const [note, setNote] = useState(rep?.admin_note ?? "");
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);

  async function save() {
    if (name.trim().length < 2) return setError("Enter the rep's full name.");
    if (!isCount(leads) || !isCount(signups)) return setError("Targets must be empty or numbers of 0 or more.");
    const values: Record<string, unknown> = { name: name.trim(), phone: phone.trim(), email: email.trim(), area: area.trim(), admin_note: note.trim(),
      target_leads: leads.trim() === "" ? null : Number(leads), target_signups: signups.trim() === "" ? null : Number(signups) };
    if (code && code !== rep?.code) values.code = code;
    setBusy(true);
    try {
      const answer = await repsApi.saveRep(rep?.id ?? null, values);
      toast.success(rep ? "Rep saved" : "Rep added");
      refreshAdminQueries();
      onClose();
      if (!rep && answer.invite_token) onInvite(name.trim(), phone.trim(), answer.invite_token);
    } catch (e) {
      setError(adminErrorText(e));
    } finally {
      setBusy(false);
    }
  }

  return (
    <Dialog open onOpenChange={(o) => !o && onClose()} title={rep ? `Edit ${rep.name}` : "Add a rep"} className="admin-dialog">
      <h2>{rep ? `Edit ${rep.name}` : "Add a rep"}</h2>
      <form className="form" noValidate onSubmit={(e) => (e.preventDefault(), void save())}>
        <Field label="Full name" value={name} onChange={setName} />
        <Field label="Phone (WhatsApp)" type="tel" value={phone} onChange={setPhone} />
        <Field label="Email (optional)" type="email" hint="Filled in for them on the sign-up page." value={email} onChange={setEmail} />
        <Field label="Area they cover" value={area} onChange={setArea} />
        <Field label="Sign-up code" hint={rep ? "Changing it breaks links and QR codes the rep has already shared." : "Leave empty and one is made from their name."} value={code} onChange={(v) => setCode(cleanCode(v))} />
        <Field label="Shops talked to / month" inputMode="numeric" hint={`Default ${settings?.rep_target_leads ?? "—"}`} value={leads} onChange={setLeads} />
        <Field label="Sign-ups / month" inputMode="numeric" hint={`Default ${settings?.rep_target_signups ?? "—"}`} value={signups} onChange={setSignups} />
        <Field label="Private note (optional)" value={note} onChange={setNote} />
        {error ? (
          <p className="field-error" role="alert">
            {error}
          </p>
        ) : null}
        <div className="admin-actions">
          <Button kind="secondary" className="btn-small" onClick={onClose}>
            Cancel
          </Button>
          <Button type="submit" className="btn-small" disabled={busy}>
            {rep ? "Save" : "Add rep"}
          </Button>
        </div>
      </form>
    </Dialog>
  );
}

export function InviteDialog({ name, phone, token, onClose }: { name: string; phone: string; token: string; onClose: () => void }) {
  const link = repInviteLink(token);
  const first = name.trim().split(/\s+/)[0] ?? name;
  async function copy() {
    try {
      await navigator.clipboard.writeText(link);
      toast.success("Link copied");
    } catch {
      toast.error("Could not copy. Select the link and copy it by hand.");
    }
  }
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()} title={`Invite link for ${name}`} className="admin-dialog">
      <h2>Invite link for {name}</h2>
      <p className="hint">Send this to the rep. It works once, for 14 days, and is not shown again: make a new link if it is lost.</p>
      <p className="reps-invite-link">{link}</p>
      <div className="admin-actions">
        <Button kind="secondary" className="btn-small" onClick={() => void copy()}>
          Copy link
        </Button>
        <a
          className="btn btn-whatsapp btn-small"
          target="_blank"
          rel="noreferrer"
          href={whatsappLink(phone, `Habari ${first}, welcome to the Tellimoro sales team. Open this link on your phone to create your account and start adding shops: ${link}`)}
        >
          Send on WhatsApp
        </a>
        <Button className="btn-small" onClick={onClose}>
          Done
        </Button>
      </div>
    </Dialog>
  );
}
