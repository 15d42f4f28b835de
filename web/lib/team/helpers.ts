// The owner's choices about helpers, kept in the business settings: each helper's name and the
// rights that differ from the defaults; removing a helper ends their staff entries too.
import { currentBusiness, type Business, type BusinessSettings } from "../../data/business";
import { defaultRights, rightNames, rightsOf, type Right, type Rights } from "../../data/rights";
import { NO_BUSINESS, putRecord, writeContext, writeTransaction } from "../../data/writer";
import type { Member } from "../../data/account/membership";
import { logActivity, translateForLog } from "../activity";

export const HELPER_NAME_MAX = 60;

type HelperEntry = NonNullable<BusinessSettings["helpers"]>[string];

export interface HelperPatch {
  name?: string;
  can?: Partial<Record<Right, boolean>>;
}

/** The name the owner sees for a member: the stored helper name, else the member's own. */
export function helperDisplayName(business: { settings?: BusinessSettings | null } | null | undefined, member: Pick<Member, "user_id" | "display_name">): string {
  const stored = business?.settings?.helpers?.[member.user_id]?.name?.trim();
  return stored || member.display_name.trim();
}

/**
 * The owner's name in the member list: the name the owner's account joined with, else the name
 * the owner gave as the shop's contact, else (on the owner's own device) the account's e-mail.
 */
export function ownerDisplayName(
  business: { settings?: BusinessSettings | null } | null | undefined,
  member: Pick<Member, "user_id" | "display_name">,
  account: { user_id: string; email?: string | null } | null | undefined,
): string {
  return member.display_name.trim() || business?.settings?.owner?.name?.trim() || (account && member.user_id === account.user_id ? (account.email ?? "") : "");
}

/** Rights as text in their fixed order, so that two sets compare by their JSON. */
function ordered(rights: Rights): Rights {
  return Object.fromEntries(rightNames.map((r) => [r, rights[r]])) as Rights;
}

async function writeBusiness(cur: Business, settings: BusinessSettings): Promise<void> {
  await putRecord("businesses", { ...cur, settings, updated_at: Date.now() });
}

export async function saveHelper(userId: string, patch: HelperPatch, displayName = ""): Promise<void> {
  await writeTransaction(async () => {
    const cur = await currentBusiness();
    if (!cur) throw new Error(NO_BUSINESS);
    const ctx = await writeContext();
    const helpers = { ...(cur.settings?.helpers ?? {}) };
    const entry: HelperEntry = helpers[userId] ?? {};
    const name = (patch.name ?? entry.name ?? "").trim().slice(0, HELPER_NAME_MAX);
    const overlaid: Partial<Record<Right, unknown>> = { ...(entry.can ?? {}), ...(patch.can ?? {}) };
    const kept: Partial<Rights> = {};
    for (const r of rightNames) if (typeof overlaid[r] === "boolean" && overlaid[r] !== defaultRights[r]) kept[r] = overlaid[r] as boolean;
    const next: HelperEntry = {};
    if (name) next.name = name;
    if (Object.keys(kept).length > 0) next.can = kept;
    if (Object.keys(next).length > 0) helpers[userId] = next;
    else delete helpers[userId];
    const before = { name: entry.name ?? "", can: ordered(rightsOf(cur, userId)) };
    const after = { name, can: ordered({ ...defaultRights, ...kept }) };
    await writeBusiness(cur, { ...(cur.settings ?? {}), helpers });
    if (JSON.stringify(before) === JSON.stringify(after)) return;
    const shown = after.name || before.name || displayName.trim() || userId.slice(0, 8);
    await logActivity(ctx, {
      action: "helper_change",
      target_type: "helper",
      target_id: userId,
      summary: translateForLog("otLogHelperChange", { name: shown }),
      details: { change: "settings", before, after },
    });
  });
}

export async function removeHelper(userId: string, at = Date.now(), displayName = ""): Promise<void> {
  await writeTransaction(async () => {
    const cur = await currentBusiness();
    if (!cur) return;
    const ctx = await writeContext();
    const settings = cur.settings ?? {};
    const staff = settings.staff ?? [];
    const name =
      settings.helpers?.[userId]?.name?.trim() || displayName.trim() || staff.find((s) => s.user_id === userId)?.name || userId.slice(0, 8);
    const helpers = { ...(settings.helpers ?? {}) };
    delete helpers[userId];
    const nextStaff = staff.map((s) => (s.user_id === userId && s.left_at == null ? { ...s, left_at: at } : s));
    await writeBusiness(cur, { ...settings, helpers, ...(settings.staff ? { staff: nextStaff } : {}) });
    await logActivity(ctx, {
      action: "helper_change",
      target_type: "helper",
      target_id: userId,
      summary: translateForLog("otLogHelperRemoved", { name }),
      details: { change: "removed", name },
    });
  });
}
