// What the menu's rules read, once the role, the business and the remote configuration are known.
import { useMemo, useState } from "react";
import { listShopDbs } from "../../data/db";
import { useBusiness, useRightsUserId, useRole } from "../../data/live";
import { isFeatureOn, toolOn, useRemoteConfig } from "../../data/remote-config";
import { mayDo } from "../../data/rights";
import { useCountry } from "../../lib/region";
import { isDesktopShell } from "../../native/host";
import type { MenuContext } from "./menu";

/** The number of shops this device holds, counted once for the frame's life. */
export function useShopCount(): number {
  const [count] = useState(() => listShopDbs().length);
  return count;
}

export function useMenuContext(): MenuContext | undefined {
  const role = useRole();
  const business = useBusiness();
  const config = useRemoteConfig();
  const country = useCountry().code;
  const userId = useRightsUserId();
  const shopCount = useShopCount();
  return useMemo(() => {
    if (role === undefined || business === undefined || config === undefined) return undefined;
    return {
      owner: role === "owner",
      feature: (key) => isFeatureOn(config, country, key),
      tool: (tool) => toolOn(tool, config, country, business),
      may: (right) => mayDo(role, business, userId, right),
      business,
      shopCount,
      desktop: isDesktopShell(),
    } satisfies MenuContext;
  }, [role, business, config, country, userId, shopCount]);
}
