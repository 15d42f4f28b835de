// A new shop's welcome tour and guided set-up, passed as a person in a hurry would: Skip, then
// "Do this later" for every step, then "Go to Today". For tests whose subject comes after the
// first run.
import type { Page } from "playwright-core";
import { within } from "../../../scripts/lib/patience";

const PASS = [/^(Skip|Ruka)$/, /^(Do this later|Fanya baadaye)$/, /^(Go to Today|Nenda kwenye Leo)$/];

/** Waits up to `appearMs` for the onboarding to show, then passes all of it. */
export async function passOnboarding(page: Page, appearMs = 15_000): Promise<void> {
  const screen = page.locator(".onboarding-screen");
  try {
    await screen.first().waitFor({ timeout: appearMs });
  } catch {
    return;
  }
  for (const deadline = Date.now() + within(60_000); Date.now() < deadline; ) {
    // The next screen of the onboarding may follow the last one after its state is written.
    if ((await screen.count()) === 0) {
      try {
        await screen.first().waitFor({ timeout: within(1_500) });
      } catch {
        return;
      }
    }
    for (const name of PASS) {
      const button = screen.first().getByRole("button", { name });
      if ((await button.count()) > 0) {
        await button.first().click({ timeout: within(5_000) }).catch(() => {});
        break;
      }
    }
    await page.waitForTimeout(100);
  }
  throw new Error("the onboarding screens did not end within a minute");
}
