// Sets up a shop in this origin's database, for browser tests of the pages behind the gate.
// Served beside the built interface so that both share one origin.
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    shellSeeded?: string;
  }
}

async function seed(): Promise<string> {
  return (await seedBusiness()).business.id;
}

seed().then(
  (id) => (window.shellSeeded = id),
  (error) => (window.shellSeeded = `failed: ${error}`),
);
