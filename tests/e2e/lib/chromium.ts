import { chromium, type Browser, type BrowserContext } from "playwright-core";
import { tempDir } from "./paths";
import { within } from "../../../scripts/lib/patience";

const CHROMIUM = process.env.CHROMIUM ?? "/usr/bin/chromium";
const FLAGS = [
  "--no-sandbox",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
];

/**
 * Debian's Chromium with a profile of its own. Pass the same `userDataDir` again to
 * reopen a profile (browser storage survives between the two).
 *
 * The web app's service worker is kept out unless asked for: on its first visit it copies all
 * four hundred files of the build into the profile's cache and then stands between the page and
 * every file it loads, which a profile made for one test pays again and again (a third of the
 * browser's work in a walk over the shop's pages). Kept out, the page sees a browser without
 * service workers, which the app allows for. Its own tests ask for it.
 */
export async function launchChromium(
  opts: { userDataDir?: string; viewport?: { width: number; height: number }; args?: string[]; serviceWorkers?: "allow" | "block" } = {},
): Promise<{
  context: BrowserContext;
  userDataDir: string;
}> {
  const userDataDir = opts.userDataDir ?? tempDir("chromium");
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: CHROMIUM,
    headless: true,
    args: [...FLAGS, ...(opts.args ?? [])],
    viewport: opts.viewport ?? { width: 1280, height: 800 },
  });
  if (opts.serviceWorkers !== "allow") {
    await context.addInitScript(() => {
      delete (Navigator.prototype as { serviceWorker?: unknown }).serviceWorker;
    });
  }
  // Playwright's own deadline for an action or a navigation, scaled to the machine.
  context.setDefaultTimeout(within(30_000));
  return { context, userDataDir };
}

/** Debian's Chromium for many short visits: each `newContext()` is a new device, cheaply. */
export function launchBrowser(): Promise<Browser> {
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: FLAGS });
}
