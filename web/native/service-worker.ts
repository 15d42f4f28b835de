// The web site's service worker. Nothing in either shell.
import { toast } from "sonner";
import { getStoredLanguage } from "../lib/i18n/store";
import { translate } from "../lib/i18n/translate";
import { isNativeShell } from "./host";

const CHECK_EVERY_MS = 1_800_000;
const QUIET_START_MS = 15_000;

let started = false;

export function registerServiceWorker(): void {
  if (started) return;
  started = true;
  if (isNativeShell() || typeof navigator === "undefined" || !("serviceWorker" in navigator)) return;
  const workers = navigator.serviceWorker;
  const startedAt = Date.now();
  let controlled = workers.controller != null;

  const register = () => {
    workers
      .register("/sw.js", { updateViaCache: "none" })
      .then((registration) => {
        const check = () => {
          if (navigator.onLine) registration.update().catch(() => {});
        };
        document.addEventListener("visibilitychange", () => {
          if (document.visibilityState === "visible") check();
        });
        setInterval(check, CHECK_EVERY_MS);
      })
      .catch((error) => console.error("service worker", error));
  };
  if (document.readyState === "complete") register();
  else window.addEventListener("load", register, { once: true });

  workers.addEventListener("controllerchange", () => {
    // The first worker to take control of an uncontrolled page brings nothing new.
    if (!controlled) {
      controlled = true;
      return;
    }
    if (document.visibilityState === "hidden" || Date.now() - startedAt < QUIET_START_MS) {
      window.location.reload();
      return;
    }
    const language = getStoredLanguage() ?? "en";
    toast(translate(language, "appUpdated"), {
      duration: Infinity,
      action: { label: translate(language, "appReload"), onClick: () => window.location.reload() },
    });
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") window.location.reload();
    });
  });
}
