// What the page starts in the shell that hosts it, once per page.
import { isDesktopShell, isMobileShell } from "./host";
import { interceptExternalLinks } from "./links";
import { startHooks, type StartHooks } from "./start-hooks";

let started = false;

export function startNativeShell(hooks: StartHooks = startHooks): void {
  if (started) return;
  started = true;
  if (isDesktopShell()) {
    interceptExternalLinks();
    hooks.startUpdates();
  } else if (isMobileShell()) {
    hooks.backButtonAction();
    hooks.watchKeyboard();
    hooks.startUpdates();
    hooks.startDeepLinks();
    hooks.openFromNotification();
  }
}

export function resetNativeShellForTests(): void {
  started = false;
}
