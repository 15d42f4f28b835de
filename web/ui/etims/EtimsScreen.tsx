// The eTIMS settings: sending sales to KRA on or off, whether the backend is connected to its
// invoicing partner, and the tax type of products without one. Owner only, in Kenya only.
import { useEffect, useState } from "react";
import { useAccount } from "../../data/account/session";
import { etimsDefaultTax, updateSettings, type Business } from "../../data/business";
import { useBusiness, useOnline, useRole } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { pageGate } from "../../data/rights";
import { getEtimsStatus, TAX_TYPES, taxLabelKey, validKraPin, type EtimsStatus, type TaxType } from "../../lib/etims";
import { useT } from "../../lib/i18n/useT";
import { ButtonLink, ChoiceGroup, PageSkeleton, SwitchRow, toast } from "../kit";
import { PageGateView } from "../page-gate";
import { PageHeader } from "../page-header";
import "./etims.css";

/** The status, asked when the screen opens: afresh while online, from the cache while offline. */
function useEtimsStatus(enabled: boolean): EtimsStatus | undefined {
  const online = useOnline();
  const [status, setStatus] = useState<EtimsStatus>();
  useEffect(() => {
    if (!enabled) return;
    let live = true;
    void getEtimsStatus(online).then((s) => live && setStatus(s));
    return () => {
      live = false;
    };
  }, [enabled, online]);
  return status;
}

function Settings({ business }: { business: Business }) {
  const t = useT();
  const on = business.settings?.etims_on === true;
  const status = useEtimsStatus(true);
  const save = (change: Parameters<typeof updateSettings>[0]) => updateSettings(change).catch((e: unknown) => toast.error(e instanceof Error ? e.message : String(e)));
  return (
    <>
      <SwitchRow label={t("etimsOn")} checked={on} onChange={(etims_on) => void save((s) => ({ ...s, etims_on }))} />
      {on ? (
        <>
          {status ? <p className={`etims-connection${status.configured ? " connected" : ""}`}>{t(status.configured ? "etimsConnected" : "etimsNotConnected")}</p> : null}
          <ChoiceGroup
            label={t("etimsDefaultTax")}
            options={TAX_TYPES.map((type) => ({ value: type, label: t(taxLabelKey(type)) }))}
            value={etimsDefaultTax(business) as TaxType}
            onChange={(etims_default_tax) => void save((s) => ({ ...s, etims_default_tax }))}
          />
        </>
      ) : null}
    </>
  );
}

export function EtimsScreen() {
  const t = useT();
  const role = useRole();
  const featureOn = useFeature("etims");
  const business = useBusiness();
  const account = useAccount();
  const gate = pageGate({ role, ownerOnly: true, partOn: featureOn });
  if (gate === "loading") return <PageSkeleton />;
  if (gate !== "open") return <PageGateView gate={gate} title={t("etimsTitle")} back="/more" />;
  return (
    <section className="page etims-page">
      <PageHeader title={t("etimsTitle")} back="/more" />
      <p className="hint">{t("etimsIntro")}</p>
      {business === undefined ? (
        <PageSkeleton />
      ) : !account ? (
        <p className="etims-notice">{t("etimsNeedsAccount")}</p>
      ) : !validKraPin(business?.kra_pin) ? (
        <div className="etims-notice">
          <p>{t("etimsNeedsPin")}</p>
          <ButtonLink to="/more/business" kind="secondary">
            {t("businessDetails")}
          </ButtonLink>
        </div>
      ) : business ? (
        <Settings business={business} />
      ) : null}
    </section>
  );
}
