import type { Business } from "./business";

export type Role = "owner" | "helper";
export type Right = "credit" | "prices" | "expenses" | "products";
export type Rights = Record<Right, boolean>;

export const rightNames: readonly Right[] = ["credit", "prices", "expenses", "products"];

/** What a helper may do beyond selling, receipts and payments, until the owner changes it. */
export const defaultRights: Readonly<Rights> = { credit: true, prices: false, expenses: true, products: false };

const NO_RIGHTS: Readonly<Rights> = { credit: false, prices: false, expenses: false, products: false };

type BusinessLike = { settings?: Business["settings"] | Record<string, unknown> | null } | null | undefined;

/**
 * A user's effective rights: the defaults, each replaced by the stored value when it is a
 * boolean. A user who is not known (no user id) gets none of them: the defaults include
 * selling on credit, which the owner may have taken away from every helper on this phone.
 */
export function rightsOf(business: BusinessLike, userId: string | null | undefined): Rights {
  if (!userId) return { ...NO_RIGHTS };
  const helpers = business?.settings?.helpers as Record<string, { can?: Partial<Record<Right, unknown>> } | undefined> | undefined;
  const can = helpers?.[userId]?.can;
  const out = { ...defaultRights };
  for (const r of rightNames) if (typeof can?.[r] === "boolean") out[r] = can[r] as boolean;
  return out;
}

/** Whether the person on this device may use a right; false while the role is still loading. */
export function mayDo(role: Role | undefined, business: BusinessLike, userId: string | null | undefined, right: Right): boolean {
  if (role === undefined) return false;
  if (role === "owner") return true;
  return rightsOf(business, userId)[right];
}

export type PageGate = "loading" | "owner-only" | "off" | "open";

export function pageGate(opts: { role: Role | undefined; ownerOnly?: boolean; partOn?: boolean | null }): PageGate {
  if (opts.role === undefined) return "loading";
  if (opts.ownerOnly && opts.role !== "owner") return "owner-only";
  if (opts.partOn === false) return "off";
  return "open";
}
