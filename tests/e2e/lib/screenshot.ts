// Whole-page screenshots that leave the page as it was. Chromium's own full-page capture sizes
// the window down to 1 x 1 for a moment; a page busy enough to draw in that moment draws its
// phone frame, and going back to the desk frame starts the page afresh, its choices lost. Here
// only the height grows, to the page's own, and the width never changes.
import type { Page } from "playwright-core";
import { artifactPath } from "./paths";
import { settled } from "./settled";

/** Saves the whole page as the artefact `name`, once it holds still. */
export async function wholePageShot(page: Page, name: string): Promise<void> {
  await settled(page);
  const size = page.viewportSize();
  const height = await page.evaluate(() => Math.max(document.documentElement.scrollHeight, document.body.scrollHeight));
  const grow = size !== null && height > size.height;
  if (grow) await page.setViewportSize({ width: size.width, height });
  try {
    await page.screenshot({ path: artifactPath(name) });
  } finally {
    if (grow) await page.setViewportSize(size);
  }
}
