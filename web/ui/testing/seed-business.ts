// The business the browser tests' seed pages set up, once per origin.
import { createBusiness, currentBusiness, type Business } from "../../data/business";
import { currentDb, setMeta } from "../../data/db";

/**
 * Marks the welcome tour seen on this device, the guided set-up closed and the first steps put
 * away, as on a shop already in use; written beside the record writer so that no outbox row is
 * added for it.
 */
export async function pastOnboarding(business: Business): Promise<Business> {
  const settings = { ...(business.settings ?? {}), onboarding: { ...(business.settings?.onboarding ?? {}), guided: true, hidden: true } };
  await currentDb().businesses.update(business.id, { settings });
  await setMeta("guide_seen", [business.id]);
  return { ...business, settings };
}

/** The origin's business, made as a new retail owner in Kenya would when there is none yet, past its onboarding. */
export async function seedBusiness(name = "Duka la Amani"): Promise<{ business: Business; made: boolean }> {
  const existing = await currentBusiness();
  if (existing) return { business: existing, made: false };
  const business = await createBusiness({
    name,
    phone: "",
    industry: "retail",
    language: "en",
    owner: { name: "Amani", whatsapp: "254711000222", email: "" },
    country: "KE",
  });
  return { business: await pastOnboarding(business), made: true };
}
