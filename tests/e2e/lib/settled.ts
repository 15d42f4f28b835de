// Waiting for a page to hold still before its picture is taken: no transition or animation of
// its own still running (endless ones, such as a spinner's, aside), its fonts loaded, and two
// frames drawn since. A fixed pause is too short on a busy machine and needlessly long on an
// idle one.
import type { Page } from "playwright-core";
import { artifactPath } from "./paths";
import { within } from "../../../scripts/lib/patience";

export async function settled(page: Page): Promise<void> {
  await page.waitForFunction(
    () =>
      document.fonts.status === "loaded" &&
      document.getAnimations().every((a) => a.playState !== "running" || a.effect?.getComputedTiming().iterations === Infinity),
    null,
    { timeout: within(20_000), polling: "raf" },
  );
  await page.evaluate(() => new Promise<void>((done) => requestAnimationFrame(() => requestAnimationFrame(() => done()))));
}

/** The page's picture once it holds still, kept as the artefact `name`. */
export async function picture(page: Page, name: string): Promise<void> {
  await settled(page);
  await page.screenshot({ path: artifactPath(name) });
}
