// Signing in to the admin console as the tests' seeded admin.
import type { Page } from "playwright-core";

/** Opens the console at `siteUrl` and signs in; resolves once the overview shows. */
export async function signInToConsole(page: Page, siteUrl: string, email: string, password = "admin-pass-1"): Promise<void> {
  await page.goto(`${siteUrl}/admin`);
  await page.getByLabel("Email").fill(email);
  await page.getByLabel("Password", { exact: true }).fill(password);
  await page.getByRole("button", { name: "Sign in" }).click();
  await page.getByRole("heading", { name: "Overview" }).waitFor();
}
