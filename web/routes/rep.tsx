// The sales-rep portal at /rep: sign-in (with an invite from the address), then the rep's home.
// It starts no sync or PIN lock; it has its own session and its own two-language texts.
import { useEffect, useState } from "react";
import { useSearchParams } from "react-router";
import { toast } from "../ui/kit";
import { repApi } from "../portals/rep/api";
import { clearOutbox, readOutbox } from "../portals/rep/outbox";
import { repSetPassword, repSignOut, useRepRecovery, useRepUser } from "../portals/rep/session";
import { RepFrame } from "../ui/rep/RepFrame";
import { RepHomeView } from "../ui/rep/RepHomeView";
import { SignOutSheet } from "../ui/rep/SignOutSheet";
import { NewPasswordCard, SignInCard } from "../ui/rep/SignInCard";
import { useRepLanguage } from "../ui/rep/language";
import { forgetRepData } from "../ui/rep/use-rep-data";

const INVITE_KEY = "tellimoro.rep-invite";

function storedInvite(): string {
  try {
    return localStorage.getItem(INVITE_KEY) ?? "";
  } catch {
    return "";
  }
}
function storeInvite(token: string | null): void {
  try {
    if (token) localStorage.setItem(INVITE_KEY, token);
    else localStorage.removeItem(INVITE_KEY);
  } catch {
    // The invite then works only from the link itself.
  }
}

/** The invite from the address is kept until used; without one the kept one counts. */
function useInviteToken(): [string, () => void] {
  const [params] = useSearchParams();
  const fromUrl = (params.get("invite") ?? "").slice(0, 100);
  const [token, setToken] = useState(() => fromUrl || storedInvite());
  useEffect(() => {
    if (fromUrl) {
      storeInvite(fromUrl);
      setToken(fromUrl);
    }
  }, [fromUrl]);
  return [token, () => (storeInvite(null), setToken(""))];
}

type Claim = "idle" | "claiming" | "done" | "already_rep";

export default function RepPortalPage() {
  const { lang, t, choose } = useRepLanguage();
  const user = useRepUser();
  const recovery = useRepRecovery();
  const [token, forgetToken] = useInviteToken();
  const [claim, setClaim] = useState<Claim>("idle");
  const [askSignOut, setAskSignOut] = useState(false);

  useEffect(() => {
    if (!user || token.length < 32) {
      if (user && claim === "idle") setClaim("done");
      return;
    }
    let live = true;
    setClaim("claiming");
    repApi.claimInvite(token).then(
      (answer) => {
        forgetToken();
        if (live) setClaim(answer === "already_rep" ? "already_rep" : "done");
      },
      () => live && setClaim("done"),
    );
    return () => {
      live = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [user?.id, token]);

  async function signOut() {
    clearOutbox();
    forgetRepData();
    await repSignOut();
    setClaim("idle");
  }
  const startSignOut = () => (readOutbox().length ? setAskSignOut(true) : void signOut());

  let body;
  if (user === undefined) body = <p role="status">{t("loading")}</p>;
  else if (recovery)
    body = (
      <NewPasswordCard
        t={t}
        onSave={async (password) => {
          await repSetPassword(password);
          toast.success(t("passwordChanged"));
        }}
      />
    );
  else if (!user) body = <SignInCard t={t} token={token} />;
  else if (claim === "idle" || claim === "claiming") body = <p role="status">{t("loading")}</p>;
  else
    body = (
      <>
        {claim === "already_rep" ? (
          <p className="notice" role="status">
            {t("alreadyRep")}
          </p>
        ) : null}
        <RepHomeView key={user.id} t={t} lang={lang} email={user.email} />
      </>
    );

  return (
    <RepFrame lang={lang} t={t} choose={choose} onSignOut={user ? startSignOut : undefined}>
      {body}
      <SignOutSheet t={t} open={askSignOut} onOpenChange={setAskSignOut} count={readOutbox().length} onConfirm={signOut} />
    </RepFrame>
  );
}
