// Onboarding's live state and its writes: the records the steps test, the tour seen on this
// device (meta `guide_seen`, kept off the sync) and the choices stored in the business record.
import { useMemo } from "react";
import { useAccount } from "../../data/account/session";
import { currentBusiness, updateSettings, type Business, type BusinessSettings } from "../../data/business";
import { getMeta, setMeta } from "../../data/db";
import {
  useAppointments,
  useBusiness,
  useCustomers,
  useDeliveries,
  useMeta,
  useProductionRuns,
  useProducts,
  usePurchases,
  useSales,
  useStockLevels,
} from "../../data/live";
import { useBalances } from "../figures";
import { useFeature } from "../../data/remote-config";
import {
  firstStepsProgress,
  guidedProgress,
  type FirstStepsProgress,
  type GuidedProgress,
  type OnboardingData,
  type OnboardingSettings,
  type StepId,
} from "./steps";

/** Everything the done tests read; undefined until the business and every list are loaded. */
export function useOnboardingData(): OnboardingData | undefined {
  const business = useBusiness();
  const products = useProducts();
  const stock = useStockLevels();
  const purchases = usePurchases();
  const productionRuns = useProductionRuns();
  const customers = useCustomers();
  const appointments = useAppointments();
  const sales = useSales();
  const deliveries = useDeliveries();
  const balances = useBalances();
  const account = useAccount();
  return useMemo(() => {
    if (!business || !products || !stock || !purchases || !productionRuns || !customers || !appointments || !sales || !deliveries || !balances) return undefined;
    return {
      business,
      products,
      stock,
      purchases,
      productionRuns,
      customers,
      appointments,
      sales,
      deliveries,
      totalOwed: balances.totalOwed,
      backupSignedIn: account != null,
    };
  }, [business, products, stock, purchases, productionRuns, customers, appointments, sales, deliveries, balances, account]);
}

export function useFirstStepsProgress(): FirstStepsProgress | undefined {
  const data = useOnboardingData();
  const helpers = useFeature("helpers");
  return useMemo(() => (data ? firstStepsProgress(data.business, data, { helpers }) : undefined), [data, helpers]);
}

export function useGuidedProgress(): GuidedProgress | undefined {
  const data = useOnboardingData();
  return useMemo(() => (data ? guidedProgress(data.business, data) : undefined), [data]);
}

function seenList(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((v): v is string => typeof v === "string") : [];
}

/** Whether this business's tour was closed on this device; undefined until read. */
export function useTourSeen(businessId: string | null | undefined): boolean | undefined {
  const seen = useMeta<string[]>("guide_seen");
  if (seen === undefined || !businessId) return undefined;
  return seenList(seen).includes(businessId);
}

export async function markTourSeen(businessId: string): Promise<void> {
  const seen = seenList(await getMeta("guide_seen"));
  if (!seen.includes(businessId)) await setMeta("guide_seen", [...seen, businessId]);
}

function changeOnboarding(change: (current: OnboardingSettings) => OnboardingSettings | null): Promise<Business | undefined> {
  return currentBusiness().then((cur) => {
    // Nothing is written when the answer is already stored.
    if (!cur || change({ ...(cur.settings?.onboarding ?? {}) }) === null) return cur;
    return updateSettings((settings: BusinessSettings) => {
      const next = change({ ...(settings.onboarding ?? {}) });
      return next === null ? settings : { ...settings, onboarding: next };
    });
  });
}

/** The team step's answer; a stored "invited" stays. */
export function setTeamChoice(value: "alone" | "invited"): Promise<Business | undefined> {
  return changeOnboarding((o) => (o.team === "invited" || o.team === value ? null : { ...o, team: value }));
}

export function skipGuidedStep(step: StepId): Promise<Business | undefined> {
  return changeOnboarding((o) => (o.skipped?.includes(step) ? null : { ...o, skipped: [...(o.skipped ?? []), step] }));
}

export function closeGuided(): Promise<Business | undefined> {
  return changeOnboarding((o) => (o.guided === true ? null : { ...o, guided: true }));
}

export function setOnboardingHidden(hidden: boolean): Promise<Business | undefined> {
  return changeOnboarding((o) => ((o.hidden === true) === hidden ? null : { ...o, hidden }));
}
