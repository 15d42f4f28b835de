// The root's start-up: what starts on which kind of path, in which host and in which order.
import { toast } from "sonner";
import { registerServiceWorker } from "./service-worker";
import { startNativeShell } from "./shell";
import { startHooks, type StartHooks } from "./start-hooks";

export type PathClass = "public" | "site" | "admin" | "app";

const PUBLIC = ["/r", "/join", "/reset", "/rep", "/partners"];
const LANDING = ["/", "/sw", "/fr", "/pt"];
const SITE = ["/blog", "/guides", "/miongozo", "/for", "/compare", "/tools", "/help", "/privacy", "/delete-account", "/feedback"];

function under(path: string, prefix: string): boolean {
  return path === prefix || path.startsWith(`${prefix}/`);
}

/** The class of a path (query and fragment are cut off). */
export function pathClass(path: string): PathClass {
  const bare = path.split(/[?#]/, 1)[0] || "/";
  if (PUBLIC.some((p) => under(bare, p))) return "public";
  const landing = bare.length > 1 ? bare.replace(/\/$/, "") : bare;
  if (LANDING.includes(landing) || SITE.some((p) => under(bare, p))) return "site";
  if (under(bare, "/admin")) return "admin";
  return "app";
}

export interface StartDeps {
  hooks: StartHooks;
  registerServiceWorker(): void;
  startNativeShell(hooks: StartHooks): void;
  toast(message: string): void;
}

const realDeps: StartDeps = { hooks: startHooks, registerServiceWorker, startNativeShell, toast: (m) => toast(m) };

const done = new Set<string>();
function once(step: string, run: () => void): void {
  if (done.has(step)) return;
  done.add(step);
  run();
}

/** At module load, before the first render. */
export function prepareRoot(path: string, deps: StartDeps = realDeps): void {
  if (pathClass(path) !== "site") once("gate", () => deps.hooks.prefetchAppGate());
}

/** When the root first renders in the browser. Each step runs at most once per page. */
export function startRoot(path: string, deps: StartDeps = realDeps): void {
  const kind = pathClass(path);
  const { hooks } = deps;
  once("theme", () => hooks.applyThemeAndInstallEvents());
  once("manifest", () => hooks.setManifestLinks(kind === "admin"));
  once("usage", () => {
    const turned = hooks.startUsageReports();
    if (turned === "off") deps.toast("This device is no longer counted in Tellimoro's usage reports.");
    if (turned === "on") deps.toast("This device is counted in usage reports again.");
  });
  once("path", () => {
    const bare = path.split(/[?#]/, 1)[0];
    switch (kind) {
      case "public":
        if (under(bare, "/partners") || under(bare, "/rep")) void hooks.loadRemoteConfig();
        break;
      case "site":
        void hooks.loadRemoteConfig();
        break;
      case "admin":
        deps.registerServiceWorker();
        deps.startNativeShell(hooks);
        break;
      case "app":
        deps.registerServiceWorker();
        deps.startNativeShell(hooks);
        hooks.startPinLock();
        hooks
          .initAuth()
          .catch((error) => console.error("sign-in", error))
          .then(() => {
            hooks.startSyncScheduler();
            void hooks.loadRemoteConfig();
          });
        break;
    }
  });
}

export function resetStartForTests(): void {
  done.clear();
}
