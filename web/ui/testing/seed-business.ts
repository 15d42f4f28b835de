// The business the browser tests' seed pages set up, once per origin.
import { createBusiness, currentBusiness, type Business } from "../../data/business";

/** The origin's business, made as a new retail owner in Kenya would when there is none yet. */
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
  return { business, made: true };
}
