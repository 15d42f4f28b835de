// What the backup refused from the shop's helpers, for the owner: whose records, how many, why,
// and the way to settle it: give the right (the helper's sheet on the Helpers screen), tell the
// helper, or put the note away.
import { useState } from "react";
import { useBusiness, useOnline, useRole } from "../../data/live";
import { clearMemberRefusals, memberRefusalGroups, useMemberRefusals, type MemberRefusalGroup } from "../../data/member-refusals";
import { useT } from "../../lib/i18n/useT";
import { whatsappLink } from "../../lib/region/messaging";
import { helperDisplayName } from "../../lib/team/helpers";
import { Button, ButtonLink, toast } from "../kit";
import { RIGHT_LABEL } from "../team/right-labels";
import { WHAT } from "./RefusedRecords";

type T = ReturnType<typeof useT>;

/** The name the owner knows the helper by. */
export function refusedFromName(t: T, business: ReturnType<typeof useBusiness>, g: Pick<MemberRefusalGroup, "user_id" | "name">): string {
  return helperDisplayName(business, { user_id: g.user_id, display_name: g.name }) || t("roleHelper");
}

/** Why the backup refused it, in the owner's words, and the message that tells the helper. */
function reasonTexts(t: T, g: MemberRefusalGroup, name: string, business: string): { why: string; tell: string } {
  const what = t(WHAT[g.table], { count: g.count });
  if (g.right) {
    const right = t(RIGHT_LABEL[g.right][0]);
    return { why: t("memberRefusedNeedsRight", { right, name }), tell: t("memberRefusedTellRight", { name, business, what, right }) };
  }
  if (g.reason === "owner_only" || g.reason === "not_owner") {
    return { why: t("memberRefusedOwnerOnly", { name }), tell: t("memberRefusedTellOwnerOnly", { name, business, what }) };
  }
  return { why: t("memberRefusedNotAllowed", { name }), tell: t("memberRefusedTellNotAllowed", { name, business, what }) };
}

function Group({ g }: { g: MemberRefusalGroup }) {
  const t = useT();
  const business = useBusiness();
  const online = useOnline();
  const [busy, setBusy] = useState(false);
  const name = refusedFromName(t, business, g);
  const { why, tell } = reasonTexts(t, g, name, String(business?.name ?? ""));
  const clear = async () => {
    setBusy(true);
    try {
      await clearMemberRefusals(g.ids);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
    }
  };
  return (
    <li className="member-refused-group">
      <strong>{t("memberRefusedWho", { name, what: t(WHAT[g.table], { count: g.count }) })}</strong>
      <span className="hint">{why}</span>
      <div className="member-refused-actions">
        {g.right && (
          <ButtonLink to={`/more/team?helper=${encodeURIComponent(g.user_id)}`} kind="secondary">
            {t("memberRefusedGiveRight")}
          </ButtonLink>
        )}
        <a className="btn btn-secondary" href={whatsappLink("", tell)} target="_blank" rel="noreferrer">
          {t("memberRefusedTell", { name })}
        </a>
        <Button kind="secondary" disabled={busy || !online} onClick={() => void clear()}>
          {t("memberRefusedClear")}
        </Button>
      </div>
    </li>
  );
}

/**
 * The owner's list of what the backup refused from the helpers, as the last good backup read
 * it (web/lib/after-sync.ts); nothing for a helper or while nothing was refused.
 */
export function MemberRefusals() {
  const t = useT();
  const role = useRole();
  const list = useMemberRefusals();
  if (role !== "owner" || !list?.length) return null;
  return (
    <section className="card member-refused" aria-labelledby="member-refused-title" data-testid="member-refused">
      <h2 id="member-refused-title" className="backup-refused-title">
        {t("memberRefusedHeading")}
      </h2>
      <p className="hint">{t("memberRefusedNote")}</p>
      <ul className="member-refused-list">
        {memberRefusalGroups(list).map((g) => (
          <Group key={g.ids[0]} g={g} />
        ))}
      </ul>
    </section>
  );
}
