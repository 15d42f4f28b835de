// Helping someone back into their account: a new-password link the admin sends them, marking
// an e-mail confirmed, and the things worth checking first.
import { useState } from "react";
import { toast } from "sonner";
import { whatsappLink } from "../../lib/region";
import { Button } from "../../ui/kit";
import { resetUrl } from "../../site/reset/logic";
import { adminErrorText, insightsApi } from "../api";
import { relativeDays } from "../format";
import { adminCan, useMe } from "../me";
import { adminAction, Section } from "../ui/blocks";

export interface HelpUser {
  id: string;
  email: string | null;
  confirmed: boolean;
  admin_role: string | null;
  last_sign_in_at: string | null;
}

/** Whether this admin may help with this account's sign-in, or the line saying who may. */
export function signInHelpRule(me: { role: "super_admin" | "support" }, user: Pick<HelpUser, "email" | "admin_role">): string | null {
  if (!user.email) return "This account has no email, so there is nothing to reset.";
  if (!adminCan(me, "support")) return "Your admin role cannot reset passwords. Ask a Super Admin or Support admin.";
  if (user.admin_role && !adminCan(me, "everything")) return "Only a Super Admin can help with an admin's sign-in.";
  return null;
}

export function resetMessage(link: string): string {
  return [
    "Open this link to choose a new Tellimoro password. It works once and stops working after about an hour.",
    "Fungua kiungo hiki uchague nenosiri jipya la Tellimoro. Kinafanya kazi mara moja tu, na kinaacha kufanya kazi baada ya takriban saa moja.",
    link,
  ].join("\n");
}

export function SignInHelp({ user, signedInDevices }: { user: HelpUser; signedInDevices: number }) {
  const me = useMe();
  const [link, setLink] = useState("");
  const [busy, setBusy] = useState(false);
  const refused = signInHelpRule(me, user);

  async function create() {
    setBusy(true);
    try {
      const { token_hash } = await insightsApi.resetLink(user.id);
      if (!token_hash) throw new Error("link_failed");
      setLink(resetUrl(window.location.origin, token_hash));
    } catch (error) {
      toast.error(adminErrorText(error));
    } finally {
      setBusy(false);
    }
  }

  async function copy() {
    try {
      await navigator.clipboard.writeText(link);
      toast.success("Link copied");
    } catch {
      toast.error("Could not copy. Press and hold the link to copy it.");
    }
  }

  const message = link ? resetMessage(link) : "";
  return (
    <Section title="Sign-in help">
      {refused ? (
        <p className="card admin-empty">{refused}</p>
      ) : (
        <>
          <div className="card">
            <h3>Forgot the password</h3>
            <p className="hint">Create a link and send it to the owner yourself. They open it and choose a new password. No email is needed, and their records are not touched.</p>
            {link ? (
              <>
                <p className="admin-link-box" data-reset-link>
                  {link}
                </p>
                <div className="admin-actions">
                  <Button kind="secondary" className="btn-small" onClick={() => void copy()}>
                    Copy link
                  </Button>
                  <a className="btn btn-secondary btn-small" href={whatsappLink("", message)} target="_blank" rel="noopener noreferrer">
                    Send on WhatsApp
                  </a>
                  <a className="btn btn-secondary btn-small" href={`mailto:${user.email}?subject=${encodeURIComponent("Choose a new Tellimoro password")}&body=${encodeURIComponent(message)}`}>
                    Send by email
                  </a>
                </div>
              </>
            ) : (
              <Button className="btn-small" disabled={busy} onClick={() => void create()}>
                {busy ? "Creating…" : "Create a new-password link"}
              </Button>
            )}
            <p className="hint">Works once, for about an hour. Send it only to the account's owner: anyone with the link can set the password. Creating it is written to the activity log.</p>
          </div>
          {!user.confirmed ? (
            <div className="card">
              <h3>Confirmation email never arrived</h3>
              <p className="hint">Mark the email as confirmed so they can sign in. Do this only when you are sure the address belongs to them.</p>
              <Button kind="secondary" className="btn-small" onClick={() => void adminAction(() => insightsApi.confirmEmail(user.id), "Email marked as confirmed")}>
                Mark email as confirmed
              </Button>
            </div>
          ) : null}
        </>
      )}
      <div className="card">
        <h3>Other things to check</h3>
        <ul>
          <li>{user.last_sign_in_at ? `Last signed in ${relativeDays(user.last_sign_in_at)}.` : "Has never signed in."}</li>
          <li>{signedInDevices > 0 ? `Signed in on ${signedInDevices} ${signedInDevices === 1 ? "device" : "devices"} right now.` : "Not signed in on any device right now."}</li>
          <li>A forgotten PIN is not the password. On the lock screen they tap Forgot PIN and type the account password; that needs a network.</li>
        </ul>
      </div>
    </Section>
  );
}
