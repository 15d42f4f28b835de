// An approved partner's page: the code and link to share, the shops it brought (numbered, as
// shop names stay private to each shop) and the number payouts go to.
import { useState } from "react";
import { toast } from "sonner";
import { formatDate } from "../../admin/format";
import { partnerApi, partnerMessage, sharePost, type Partner } from "../../portals/partners/api";
import { inviteLink } from "../../portals/referrals/codes";
import { displayPhone, kenyanPhone } from "../../portals/referrals/phone";
import { whatsappLink } from "../../lib/region/messaging";
import { Button, Field, StatTile } from "../kit";

async function copy(text: string, done: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(text);
    toast.success(done);
  } catch {
    // Nothing to paste from: the text itself, so that it can still be copied by hand.
    toast.error(text);
  }
}

function PayoutNumber({ phone, onSaved }: { phone: string; onSaved: () => void }) {
  const [typed, setTyped] = useState(displayPhone(phone));
  const [error, setError] = useState<string | undefined>();
  const [busy, setBusy] = useState(false);
  const changed = kenyanPhone(typed) !== phone;

  async function save() {
    if (!kenyanPhone(typed)) return setError(partnerMessage("bad_phone"));
    setBusy(true);
    setError(undefined);
    try {
      const answer = await partnerApi.setPhone(typed);
      if (answer === "saved") {
        toast.success("M-Pesa number saved");
        onSaved();
      } else toast.error(partnerMessage(answer));
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
    }
  }

  return (
    <section className="card partner-card">
      <Field label="M-Pesa number" type="tel" inputMode="tel" autoComplete="tel" value={typed} onChange={setTyped} error={error} hint="Your earnings are paid to this number." />
      {changed ? (
        <Button disabled={busy} onClick={() => void save()}>
          Save number
        </Button>
      ) : null}
    </section>
  );
}

export function PartnerHome({ partner, onChanged }: { partner: Partner; onChanged: () => void }) {
  const link = inviteLink(partner.code);
  const post = sharePost(link, partner.code);
  return (
    <>
      <h1 className="partner-wide">Habari, {partner.name}</h1>
      {partner.status === "paused" ? (
        <p className="notice warning partner-wide" role="status">
          Your code is paused: new shops cannot join with it right now. Shops that already joined stay counted for you.
        </p>
      ) : null}
      <section className="card partner-card partner-wide" aria-labelledby="partner-code-title">
        <h2 id="partner-code-title">Your code</h2>
        <p className="partner-code">{partner.code}</p>
        {link ? <p className="partner-invite-link">{link}</p> : null}
        <div className="partner-actions">
          <a className="btn btn-whatsapp" href={whatsappLink(null, post)} target="_blank" rel="noopener noreferrer">
            Share on WhatsApp
          </a>
          <Button kind="secondary" onClick={() => void copy(link || partner.code, "Link copied")}>
            Copy link
          </Button>
          <Button kind="secondary" onClick={() => void copy(post, "Post copied")}>
            Copy a post
          </Button>
        </div>
      </section>
      <StatTile label="Shops joined" value={partner.signups} tone={partner.signups > 0 ? "good" : "neutral"} />
      <PayoutNumber phone={partner.phone} onSaved={onChanged} />
      <section className="card partner-card partner-wide" aria-labelledby="partner-shops-title">
        <h2 id="partner-shops-title">Shops you brought</h2>
        {partner.shops.length === 0 ? (
          <p className="hint">No shops have joined with your code yet.</p>
        ) : (
          <ul className="partner-shops">
            {partner.shops.map((s) => (
              <li key={s.n}>
                Shop {s.n} · joined {formatDate(s.claimed_at)}
              </li>
            ))}
          </ul>
        )}
        <p className="hint">Shop names are private to each shop, so they are numbered here.</p>
      </section>
    </>
  );
}
