// Sets up a shop in this origin's database, for browser tests of the pages behind the gate.
// Served beside the built interface so that both share one origin.
import { createBusiness, currentBusiness } from "../../data/business";

declare global {
  interface Window {
    shellSeeded?: string;
  }
}

async function seed(): Promise<string> {
  const existing = await currentBusiness();
  if (existing) return existing.id;
  const b = await createBusiness({
    name: "Duka la Amani",
    phone: "",
    industry: "retail",
    language: "en",
    owner: { name: "Amani", whatsapp: "254711000222", email: "" },
    country: "KE",
  });
  return b.id;
}

seed().then(
  (id) => (window.shellSeeded = id),
  (error) => (window.shellSeeded = `failed: ${error}`),
);
