// The Helpers screen: the owner invites helpers, names them, chooses their rights and removes
// them; a helper sees what they may do.
import { useCallback, useEffect, useState } from "react";
import { useNavigate, useSearchParams } from "react-router";
import {
  acceptInvite,
  createInvite,
  listMembers,
  localDataSummary,
  removeMember,
  safeToSwitch,
  type LocalDataSummary,
  type Member,
} from "../../data/account/membership";
import { useAccount } from "../../data/account/session";
import { updateSettings } from "../../data/business";
import { useBusiness, useOnline, useOutboxCount, useRightsUserId, useRole, useUserName } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { rightNames, rightsOf, type Right, type Rights } from "../../data/rights";
import { requestSync } from "../../data/scheduler/run";
import { helperDisplayName, HELPER_NAME_MAX, ownerDisplayName, removeHelper, saveHelper } from "../../lib/team/helpers";
import { useT } from "../../lib/i18n/useT";
import { whatsappLink } from "../../lib/region/messaging";
import { AppLink } from "../app-link";
import { Button, ConfirmSheet, Field, Sheet, StatusPill, SwitchRow, toast } from "../kit";
import { PageHeader } from "../page-header";
import { RIGHT_LABEL } from "./right-labels";
import "./team.css";


const errorText = (e: unknown) => (e instanceof Error ? e.message : String(e));

/** Marks the guided set-up's team step; a stored "invited" stays. */
function markInvited(): Promise<unknown> {
  return updateSettings((s) => (s.onboarding?.team === "invited" ? s : { ...s, onboarding: { ...(s.onboarding ?? {}), team: "invited" } }));
}

function ManageSheet({ member, onClose, onRemoved }: { member: Member; onClose: () => void; onRemoved: () => void }) {
  const t = useT();
  const business = useBusiness();
  const [name, setName] = useState(() => business?.settings?.helpers?.[member.user_id]?.name ?? "");
  const [can, setCan] = useState<Rights>(() => rightsOf(business, member.user_id));
  const [confirm, setConfirm] = useState(false);
  const shown = helperDisplayName(business, member);

  const save = async () => {
    try {
      await saveHelper(member.user_id, { name, can }, member.display_name);
      toast.success(t("saved"));
      onClose();
    } catch (e) {
      toast.error(errorText(e));
    }
  };

  const remove = async () => {
    try {
      await removeMember(business!.id, member.user_id);
    } catch (e) {
      toast.error(errorText(e));
      return;
    }
    await removeHelper(member.user_id, Date.now(), member.display_name);
    toast.success(t("saved"));
    onRemoved();
  };

  return (
    <Sheet open onOpenChange={(open) => !open && onClose()} title={shown || t("helperManageTitle")}>
      <div className="team-sheet">
        <Field
          label={t("helperNameLabel")}
          value={name}
          maxLength={HELPER_NAME_MAX}
          onChange={setName}
          hint={member.display_name.trim() ? t("helperJoinedAs", { name: member.display_name.trim() }) : undefined}
        />
        <h3>{t("helperCanTitle")}</h3>
        <p className="team-note">{t("helperAlways")}</p>
        {rightNames.map((r) => (
          <SwitchRow key={r} label={t(RIGHT_LABEL[r][0])} hint={t(RIGHT_LABEL[r][1])} checked={can[r]} onChange={(on) => setCan((c) => ({ ...c, [r]: on }))} />
        ))}
        <Button onClick={() => void save()}>{t("save")}</Button>
        <Button kind="danger" onClick={() => setConfirm(true)}>
          {t("helperRemove")}
        </Button>
      </div>
      <ConfirmSheet
        open={confirm}
        onOpenChange={setConfirm}
        title={t("removeHelperTitle", { name: shown || t("roleHelper") })}
        body={t("removeHelperBody")}
        confirmLabel={t("remove")}
        onConfirm={remove}
      />
    </Sheet>
  );
}

function OwnerTeam() {
  const t = useT();
  const account = useAccount();
  const online = useOnline();
  const business = useBusiness();
  const helpersOn = useFeature("helpers");
  const [busy, setBusy] = useState(false);
  const [code, setCode] = useState("");
  const [inviteError, setInviteError] = useState("");
  const [members, setMembers] = useState<Member[] | undefined>();
  const [listError, setListError] = useState("");
  const [managed, setManaged] = useState<Member | null>(null);
  const businessId = business?.id;
  // A link to one helper's rights (from what the backup refused of theirs) opens their sheet.
  const [params, setParams] = useSearchParams();
  const asked = params.get("helper");
  useEffect(() => {
    const member = asked ? members?.find((m) => m.user_id === asked && m.role !== "owner") : undefined;
    if (!member) return;
    setManaged(member);
    setParams((p) => {
      p.delete("helper");
      return p;
    }, { replace: true });
  }, [asked, members, setParams]);

  const fetchMembers = useCallback(() => {
    if (!businessId || !account || !online) return;
    setListError("");
    listMembers(businessId).then(
      (list) => {
        setMembers(list);
        if (list.some((m) => m.role !== "owner")) void markInvited().catch(() => undefined);
      },
      (e) => setListError(errorText(e)),
    );
  }, [businessId, account, online]);
  useEffect(fetchMembers, [fetchMembers]);

  if (!account) {
    return (
      <>
        <p className="notice">{t("teamNeedsAccount")}</p>
        <AppLink to="/more/account">{t("createAccount")}</AppLink>
      </>
    );
  }

  const invite = async () => {
    setBusy(true);
    setInviteError("");
    try {
      await requestSync();
      setCode(await createInvite(businessId!));
      await markInvited();
    } catch (e) {
      setInviteError(errorText(e));
    } finally {
      setBusy(false);
    }
  };

  return (
    <>
      {helpersOn && (
        <div className="team-invite">
          <Button disabled={busy || !online || !businessId} onClick={() => void invite()}>
            {t("inviteHelper")}
          </Button>
          {!online && <p className="team-note">{t("needsNetwork")}</p>}
          {inviteError && <p role="alert">{inviteError}</p>}
        </div>
      )}
      {code && (
        <div className="team-code-card">
          <p>{t("inviteCodeIs")}</p>
          <p className="team-code" data-testid="invite-code">
            {code}
          </p>
          <p className="team-note">{t("inviteCodeHint")}</p>
          <div className="team-send">
            <a className="btn btn-secondary" href={whatsappLink("", t("inviteMessage", { business: business?.name ?? "", code }))} target="_blank" rel="noreferrer">
              {t("sendWhatsapp")}
            </a>
          </div>
        </div>
      )}
      <h2>{t("teamMembers")}</h2>
      {listError && <p role="alert">{listError}</p>}
      {members?.some((m) => m.role !== "owner") && <p className="team-note">{t("helperTapToManage")}</p>}
      <ul className="team-list">
        {members?.map((m) =>
          m.role === "owner" ? (
            <li key={m.user_id} className="team-row">
              <span>{ownerDisplayName(business, m, account) || t("roleOwner")}</span>
              <StatusPill tone="good">{t("ownerBadge")}</StatusPill>
            </li>
          ) : (
            <li key={m.user_id}>
              <button type="button" className="team-row" onClick={() => setManaged(m)}>
                <span>{helperDisplayName(business, m) || t("roleHelper")}</span>
                <small>{rightsLine(t, rightsOf(business, m.user_id))}</small>
              </button>
            </li>
          ),
        )}
      </ul>
      {managed && (
        <ManageSheet
          member={managed}
          onClose={() => setManaged(null)}
          onRemoved={() => {
            setManaged(null);
            fetchMembers();
          }}
        />
      )}
    </>
  );
}

function rightsLine(t: ReturnType<typeof useT>, rights: Rights): string {
  const on = rightNames.filter((r) => rights[r]).map((r) => t(RIGHT_LABEL[r][0]));
  return on.length ? on.join(" · ") : t("helperBasicOnly");
}

function HelperTeam() {
  const t = useT();
  const business = useBusiness();
  const rights = rightsOf(business, useRightsUserId());
  return (
    <>
      <div className="team-code-card">
        <h2>{t("roleHelper")}</h2>
        <p className="team-note">{t("helperAlways")}</p>
      </div>
      <h2>{t("helperYouCan")}</h2>
      <ul className="team-list">
        {rightNames.map((r) => (
          <li key={r} className="team-row">
            <span>{t(RIGHT_LABEL[r][0])}</span>
            <strong>{t(rights[r] ? "helperYes" : "helperNo")}</strong>
          </li>
        ))}
      </ul>
    </>
  );
}

/** Leaving this shop on the device to work as a helper in another one. */
function JoinAnotherShop({ helper }: { helper: boolean }) {
  const t = useT();
  const navigate = useNavigate();
  const business = useBusiness();
  const online = useOnline();
  const waiting = useOutboxCount();
  const userName = useUserName();
  const [open, setOpen] = useState(false);
  const [summary, setSummary] = useState<LocalDataSummary | undefined>();
  const [code, setCode] = useState("");
  const [name, setName] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const [confirm, setConfirm] = useState(false);
  const shop = business?.name ?? "";

  useEffect(() => {
    if (!open) return;
    let live = true;
    void localDataSummary().then((s) => live && setSummary(s));
    return () => {
      live = false;
    };
  }, [open, waiting]);

  if (!open) {
    return (
      <div className="team-join">
        <h2>{t("teamJoinTitle")}</h2>
        <p className="team-note">{t("teamJoinHint")}</p>
        <Button kind="secondary" onClick={() => setOpen(true)}>
          {t("joinBusiness")}
        </Button>
      </div>
    );
  }

  const shownName = name ?? userName ?? "";
  const notice =
    summary?.hasRecords && summary.waiting > 0
      ? t("teamJoinWaiting", { count: summary.waiting })
      : helper
        ? t("teamJoinWarnHelper", { business: shop })
        : summary?.hasRecords
          ? t("teamJoinWarn", { business: shop })
          : t("teamJoinEmpty");

  const join = async () => {
    setBusy(true);
    setError("");
    try {
      await acceptInvite(code.trim(), shownName.trim());
      await requestSync();
      toast.success(t("teamJoined"));
      navigate("/app", { replace: true });
    } catch (e) {
      const text = errorText(e);
      setError(text.includes("invalid_code") ? t("inviteInvalid") : text.includes("name_taken") ? t("inviteNameTaken") : text);
    } finally {
      setBusy(false);
    }
  };

  const press = () => {
    if (!code.trim() || !shownName.trim()) return setError(t("joinFieldsRequired"));
    if (summary?.hasRecords || helper) setConfirm(true);
    else void join();
  };

  return (
    <div className="team-join">
      <h2>{t("teamJoinTitle")}</h2>
      <p className="notice">{notice}</p>
      <Field label={t("inviteCode")} value={code} onChange={(v) => setCode(v.toUpperCase())} />
      <Field label={t("yourName")} value={shownName} onChange={setName} />
      {!online && <p className="team-note">{t("needsNetwork")}</p>}
      {error && <p role="alert">{error}</p>}
      <Button disabled={busy || !online || !summary || !safeToSwitch(summary)} onClick={press}>
        {t("joinBusiness")}
      </Button>
      <Button kind="secondary" onClick={() => setOpen(false)}>
        {t("cancel")}
      </Button>
      <ConfirmSheet
        open={confirm}
        onOpenChange={setConfirm}
        title={t("teamJoinConfirm", { business: shop })}
        body={t(helper ? "teamJoinWarnHelper" : "teamJoinWarn", { business: shop })}
        confirmLabel={t("teamJoinConfirm", { business: shop })}
        onConfirm={join}
      />
    </div>
  );
}

export function TeamScreen() {
  const t = useT();
  const role = useRole();
  const account = useAccount();
  return (
    <section className="page team-screen">
      <PageHeader title={t("team")} back="/more" />
      {role === "owner" && <p>{t("helperCan")}</p>}
      {role === "owner" ? <OwnerTeam /> : role === "helper" ? <HelperTeam /> : null}
      {role !== undefined && account && <JoinAnotherShop helper={role === "helper"} />}
    </section>
  );
}
