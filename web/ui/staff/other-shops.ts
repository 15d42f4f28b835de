// The performance page's records of the device's other shops that this person owns, read once
// when asked for; a shop that cannot be read is left out.
import { useEffect, useState } from "react";
import { shopDb } from "../../data/db";
import { ownedOtherShops } from "../../data/scheduler/shops";
import { isFeatureOn, useRemoteConfig } from "../../data/remote-config";
import { moduleOn } from "../../lib/industries";
import type { PayReturn, PaySale, ShopRecords, StaffMember } from "../../lib/staff/pay";

export interface OtherShop {
  db: string;
  name: string;
  records: ShopRecords;
}

const live = <T extends { deleted_at: number | null }>(rows: T[]) => rows.filter((r) => r.deleted_at == null);

export function useOtherShops(enabled: boolean): OtherShop[] | undefined {
  const config = useRemoteConfig();
  const [shops, setShops] = useState<OtherShop[] | undefined>(enabled ? undefined : []);
  useEffect(() => {
    if (!enabled) {
      setShops([]);
      return;
    }
    let on = true;
    (async () => {
      const out: OtherShop[] = [];
      for (const shop of await ownedOtherShops()) {
        try {
          const db = shopDb(shop.db);
          const [business, sales, returns] = await Promise.all([db.businesses.get(shop.business_id), db.sales.toArray(), db.returns.toArray()]);
          const country = business?.settings?.country;
          out.push({
            db: shop.db,
            name: shop.name,
            records: {
              sales: live(sales) as unknown as PaySale[],
              returns: live(returns) as unknown as PayReturn[],
              staff: (business?.settings?.staff ?? []) as StaffMember[],
              servedBy: isFeatureOn(config, country, "staff_pay") && moduleOn(business as never, "staff"),
            },
          });
        } catch {
          // Another shop's database that cannot be read gives no rows; the open shop still shows.
        }
      }
      if (on) setShops(out);
    })().catch(() => on && setShops([]));
    return () => {
      on = false;
    };
  }, [enabled, config]);
  return shops;
}
