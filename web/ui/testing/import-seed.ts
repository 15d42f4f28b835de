// A new shop's owner with an empty product list, for the list import's browser test. Served
// beside the built interface.
import { setMeta } from "../../data/db";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    importSeeded?: string;
  }
}

async function seed(): Promise<string> {
  const { business } = await seedBusiness();
  await setMeta("role", "owner");
  return business.id;
}

seed().then(
  (id) => (window.importSeeded = id),
  (error) => (window.importSeeded = `failed: ${error}`),
);
