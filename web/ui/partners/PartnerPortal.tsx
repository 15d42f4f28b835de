// The partner portal: signed out, the programme and the account card; signed in, the partner's
// application or standing as the backend answers it. English only.
import { useCallback, useEffect, useState } from "react";
import { LogoMark } from "../splash";
import { NoticeBar } from "../notices";
import { Button } from "../kit";
import { partnerApi, type Partner } from "../../portals/partners/api";
import { partnerSignOut, usePartnerUser, type PartnerUser } from "../../portals/partners/session";
import { displayPhone } from "../../portals/referrals/phone";
import { AccountCard } from "./AccountCard";
import { ApplicationForm } from "./ApplicationForm";
import { PartnerHome } from "./PartnerHome";
import "./partners.css";

function HowItWorks() {
  return (
    <section className="card partner-card" aria-labelledby="partner-how-title">
      <h2 id="partner-how-title">How it works</h2>
      <ol className="partner-steps">
        <li>Apply with the code you want, for example your name, and be approved.</li>
        <li>Share your link or code with shop owners, salons, vendors and other small businesses.</li>
      </ol>
    </section>
  );
}

type Loaded = { kind: "loading" } | { kind: "error"; message: string } | { kind: "ready"; partner: Partner | null };

function SignedIn({ user }: { user: PartnerUser }) {
  const [loaded, setLoaded] = useState<Loaded>({ kind: "loading" });
  const load = useCallback(() => {
    setLoaded((l) => (l.kind === "ready" ? l : { kind: "loading" }));
    partnerApi.me().then(
      (partner) => setLoaded({ kind: "ready", partner }),
      (e: unknown) => setLoaded({ kind: "error", message: e instanceof Error ? e.message : String(e) }),
    );
  }, []);
  useEffect(load, [load, user.id]);

  if (loaded.kind === "loading")
    return (
      <p className="hint" role="status">
        Loading…
      </p>
    );
  if (loaded.kind === "error")
    return (
      <div className="card partner-card partner-wide" role="alert">
        <p>{loaded.message}</p>
        <Button kind="secondary" className="btn-small" onClick={load}>
          Try again
        </Button>
      </div>
    );
  const { partner } = loaded;
  if (!partner)
    return (
      <>
        <h1 className="partner-wide">Apply to be a partner</h1>
        <HowItWorks />
        <ApplicationForm partner={null} onDone={load} />
      </>
    );
  if (partner.status === "pending")
    return (
      <>
        <section className="card partner-card partner-wide" role="status">
          <h1>Application received</h1>
          <p>
            We are reviewing your application and will reach you on {displayPhone(partner.phone)}. Your code {partner.code} starts working once you are approved.
          </p>
        </section>
        <ApplicationForm partner={partner} onDone={load} />
      </>
    );
  if (partner.status === "rejected")
    return (
      <section className="card partner-card partner-wide" role="status">
        <h1>Application not approved</h1>
        <p>We could not approve this partner account. Contact Tellimoro support if you think this is a mistake.</p>
      </section>
    );
  return <PartnerHome partner={partner} onChanged={load} />;
}

function SignedOut() {
  return (
    <>
      <section className="partner-wide partner-card">
        <h1>Earn with Tellimoro</h1>
        <p>Influencers and promoters earn cash for every shop that joins Tellimoro with their code. Tellimoro keeps a shop's sales, customers, debts and stock on the phone, even without internet.</p>
      </section>
      <HowItWorks />
      <AccountCard />
    </>
  );
}

export function PartnerPortal() {
  const user = usePartnerUser();
  return (
    <div className="partner-page">
      <header className="partner-header">
        <LogoMark size={32} />
        <span className="wordmark">Tellimoro</span>
        <span className="partner-header-label">Partners</span>
        {user ? (
          <Button kind="secondary" className="btn-small" onClick={() => void partnerSignOut()}>
            Sign out
          </Button>
        ) : null}
      </header>
      <NoticeBar language="en" className="partner-notices" />
      <main className="partner-main">
        {user === undefined ? (
          <p className="hint" role="status">
            Loading…
          </p>
        ) : user === null ? (
          <SignedOut />
        ) : (
          <SignedIn user={user} />
        )}
      </main>
    </div>
  );
}
