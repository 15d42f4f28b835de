// The signed-in admin and what each role may do.
import { createContext, useContext } from "react";
import type { AdminMe } from "./api";

export const roleLabels: Record<AdminMe["role"], string> = { super_admin: "Super Admin", support: "Support" };

/** "support" passes Support and Super Admins; "everything" only Super Admins. */
export function adminCan(me: Pick<AdminMe, "role"> | null | undefined, test: "support" | "everything"): boolean {
  if (!me) return false;
  return test === "support" ? me.role === "super_admin" || me.role === "support" : me.role === "super_admin";
}

export const MeContext = createContext<AdminMe | null>(null);

export function useMe(): AdminMe {
  const me = useContext(MeContext);
  if (!me) throw new Error("useMe must be used inside the admin console");
  return me;
}
