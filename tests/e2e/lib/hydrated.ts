import type { Page } from "playwright-core";
import { within } from "../../../scripts/lib/patience";

/**
 * Waits until a page drawn at build time is run by its code. Its fields and buttons are there
 * before that, but a tap on one then meets a button without its code and does nothing.
 */
export async function hydrated(page: Page): Promise<void> {
  await page.locator("#root:not([data-prerendered])").waitFor({ state: "attached", timeout: within(30_000) });
}
