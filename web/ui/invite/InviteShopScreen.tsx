// Invite a shop: the shop's own referral code to share, and the code of whoever invited it.
import { useEffect, useState } from "react";
import { useAccount } from "../../data/account/session";
import { useBusiness, useOnline, useRole } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { pageGate } from "../../data/rights";
import { useT } from "../../lib/i18n/useT";
import { ownValue } from "../../lib/own";
import { whatsappLink } from "../../lib/region/messaging";
import { claimCode, cleanCode, inviteLink, referralInfo, withoutEmptyLink, type ReferralInfo } from "../../portals/referrals/codes";
import { AppLink } from "../app-link";
import { Button, Field, PageSkeleton, StatTile, toast } from "../kit";
import { PageGateView } from "../page-gate";
import { PageHeader } from "../page-header";
import "./invite.css";

const CODE_MAX = 14;

const CLAIM_MESSAGES: Record<string, string> = {
  not_found: "refNotFoundAny",
  own_code: "refOwnCode",
  already_claimed: "refAlreadyClaimed",
};

function YourCode({ info }: { info: ReferralInfo }) {
  const t = useT();
  const business = useBusiness();
  const link = inviteLink(info.code);
  const message = withoutEmptyLink(t("refShareMessage", { business: business?.name ?? "", link, code: info.code }), link);

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(link);
      toast.success(t("refLinkCopied"));
    } catch {
      toast.error(link);
    }
  };

  return (
    <section className="invite-section">
      <h2>{t("refYourCode")}</h2>
      <p className="invite-code" data-testid="referral-code">
        {info.code}
      </p>
      {link && <p className="invite-link">{link}</p>}
      <div className="invite-actions">
        <a className="btn btn-primary" href={whatsappLink("", message)} target="_blank" rel="noreferrer">
          {t("refShare")}
        </a>
        {link && (
          <Button kind="secondary" onClick={() => void copy()}>
            {t("refCopyLink")}
          </Button>
        )}
      </div>
      <div className="tiles">
        <StatTile label={t("refInvited")} value={info.invited} />
      </div>
    </section>
  );
}

function WereYouInvited({ referredBy, onClaimed }: { referredBy: string | null; onClaimed: (code: string) => void }) {
  const t = useT();
  const [code, setCode] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");

  const apply = async () => {
    setBusy(true);
    setError("");
    try {
      const answer = await claimCode(code);
      if (answer === "claimed") {
        toast.success(t("refClaimed"));
        onClaimed(cleanCode(code));
      } else {
        setError(t(ownValue(CLAIM_MESSAGES, answer) ?? "refFailed"));
      }
    } catch {
      setError(t("refFailed"));
    } finally {
      setBusy(false);
    }
  };

  return (
    <section className="invite-section">
      <h2>{t("refEnterTitle")}</h2>
      {referredBy ? (
        <p>{t("refReferredBy", { code: referredBy })}</p>
      ) : (
        <>
          <Field
            label={t("refEnterCode")}
            value={code}
            maxLength={CODE_MAX}
            autoCapitalize="characters"
            hint={t("refEnterHint")}
            error={error || undefined}
            onChange={(v) => setCode(v.toUpperCase().slice(0, CODE_MAX))}
          />
          <Button disabled={busy || !code.trim()} onClick={() => void apply()}>
            {t("refApply")}
          </Button>
        </>
      )}
    </section>
  );
}

function InviteContent() {
  const t = useT();
  const account = useAccount();
  const online = useOnline();
  const businessId = useBusiness()?.id;
  const [info, setInfo] = useState<ReferralInfo | undefined>();
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    if (!account || !online || !businessId) return;
    let live = true;
    setFailed(false);
    referralInfo(businessId).then(
      (answer) => live && setInfo(answer),
      () => live && setFailed(true),
    );
    return () => {
      live = false;
    };
  }, [account, online, businessId]);

  if (!account) {
    return (
      <AppLink className="btn btn-primary" to="/more/account">
        {t("refNeedsAccount")}
      </AppLink>
    );
  }
  if (!online) return <p className="notice">{t("needsNetwork")}</p>;
  if (failed) return <p role="alert">{t("refFailed")}</p>;
  if (!info) return <PageSkeleton />;
  return (
    <>
      <YourCode info={info} />
      <WereYouInvited referredBy={info.referred_by} onClaimed={(code) => setInfo({ ...info, referred_by: code })} />
    </>
  );
}

export function InviteShopScreen() {
  const t = useT();
  const role = useRole();
  const referralsOn = useFeature("referrals");
  const gate = pageGate({ role, ownerOnly: true, partOn: referralsOn });
  if (gate !== "open") return <PageGateView gate={gate} title={t("refTitle")} back="/more" />;
  return (
    <section className="page invite-screen">
      <PageHeader title={t("refTitle")} back="/more" />
      <InviteContent />
    </section>
  );
}
