import { chromium, type Browser, type BrowserContext } from "playwright-core";
import { tempDir } from "./paths";
import { within } from "../../../scripts/lib/patience";

const CHROMIUM = process.env.CHROMIUM ?? "/usr/bin/chromium";
/** The address of the run's own Chromium (tests/e2e/lib/run-setup.ts), when there is one. */
export const SHARED_BROWSER_ENV = "TELLIMORO_E2E_BROWSER";
export const FLAGS = [
  "--no-sandbox",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
];

let shared: Promise<Browser> | null = null;

/** Playwright's own deadline for an action or a navigation, scaled to the machine. */
function scaleDeadlines(context: BrowserContext): BrowserContext {
  context.setDefaultTimeout(within(30_000));
  return context;
}

/**
 * The run's one Chromium, reached from this file: starting a browser costs a few seconds of a
 * core, many times what a new device in it costs. Outside a run of the suite, a browser of the
 * file's own.
 */
function sharedBrowser(): Promise<Browser> {
  const address = process.env[SHARED_BROWSER_ENV];
  shared ??= address ? chromium.connect(address) : launchBrowserOfItsOwn();
  return shared;
}

/** Lets go of the run's browser at the end of a file, with every device the file left open. */
export async function releaseSharedBrowser(): Promise<void> {
  const browser = shared;
  shared = null;
  if (browser) await (await browser).close().catch(() => {});
}

/**
 * Debian's Chromium, a new device at `viewport`: a context of the run's browser, or with
 * `persistent` (or a `userDataDir` to open again, or launch `args`) a browser with a profile
 * of its own on disk, whose storage survives when the same `userDataDir` is opened again.
 *
 * The web app's service worker is kept out unless asked for: on its first visit it copies all
 * four hundred files of the build into the profile's cache and then stands between the page and
 * every file it loads, which a profile made for one test pays again and again (a third of the
 * browser's work in a walk over the shop's pages). Kept out, the page sees a browser without
 * service workers, which the app allows for. Its own tests ask for it.
 */
export async function launchChromium(
  opts: {
    userDataDir?: string;
    persistent?: boolean;
    viewport?: { width: number; height: number };
    args?: string[];
    serviceWorkers?: "allow" | "block";
  } = {},
): Promise<{
  context: BrowserContext;
  userDataDir: string;
}> {
  const userDataDir = opts.userDataDir ?? tempDir("chromium");
  const viewport = opts.viewport ?? { width: 1280, height: 800 };
  const ownProfile = opts.persistent || opts.userDataDir !== undefined || (opts.args?.length ?? 0) > 0;
  const context = ownProfile
    ? await chromium.launchPersistentContext(userDataDir, { executablePath: CHROMIUM, headless: true, args: [...FLAGS, ...(opts.args ?? [])], viewport })
    : await (await sharedBrowser()).newContext({ viewport });
  if (opts.serviceWorkers !== "allow") {
    await context.addInitScript(() => {
      delete (Navigator.prototype as { serviceWorker?: unknown }).serviceWorker;
    });
  }
  scaleDeadlines(context);
  return { context, userDataDir };
}

function launchBrowserOfItsOwn(): Promise<Browser> {
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: FLAGS });
}

/**
 * Debian's Chromium for many short visits: each `newContext()` is a new device, cheaply. In a
 * run of the suite, a connection of the file's own to the run's browser (closing it closes the
 * file's devices).
 */
export async function launchBrowser(): Promise<Browser> {
  const address = process.env[SHARED_BROWSER_ENV];
  const browser = await (address ? chromium.connect(address) : launchBrowserOfItsOwn());
  // Each device it makes (and `newPage`, which makes one) gets the scaled deadline too.
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => scaleDeadlines(await newContext(options));
  return browser;
}

/** The run's browser, started once by the suite's set-up. */
export function startSharedBrowser(): Promise<import("playwright-core").BrowserServer> {
  return chromium.launchServer({ executablePath: CHROMIUM, headless: true, args: FLAGS });
}
