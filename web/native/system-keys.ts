// The phone's own keys and keyboard in the mobile shell: the system back button walks back
// through the app's sheets, pages and tabs before it leaves the app; the on-screen keyboard
// marks the page while it takes up the screen.
import { isMobileShell } from "./host";
import { callMobilePlugin, onMobileEvent } from "./mobile";

const KEYBOARD_SHRINK_PX = 150;

/** What one press of the back button does on the page as it is now. */
export function backButtonStep(doc: Document = document): "escape" | "back-arrow" | "today" | "minimise" {
  const dialog = doc.querySelector('[role="dialog"][data-state="open"], [role="alertdialog"][data-state="open"], dialog[open]');
  if (dialog) {
    doc.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", code: "Escape", bubbles: true }));
    return "escape";
  }
  const back = doc.querySelector<HTMLElement>("[data-back-arrow]");
  if (back) {
    back.click();
    return "back-arrow";
  }
  const path = doc.defaultView?.location.pathname.replace(/\/+$/, "") || "/";
  const today = doc.querySelector<HTMLElement>('[data-tab-bar] a[href="/app"]');
  if (today && path !== "/app") {
    today.click();
    return "today";
  }
  void callMobilePlugin("App", "minimizeApp").catch(() => undefined);
  return "minimise";
}

let backStarted = false;
let keyboardStarted = false;

export function backButtonAction(): void {
  if (backStarted || !isMobileShell()) return;
  backStarted = true;
  void onMobileEvent("App", "backButton", () => backButtonStep()).catch(() => undefined);
}

export function watchKeyboard(win: Window = window): void {
  if (keyboardStarted) return;
  keyboardStarted = true;
  let tallest = win.innerHeight;
  const update = () => {
    tallest = Math.max(tallest, win.innerHeight);
    win.document.documentElement.classList.toggle("keyboard-open", tallest - win.innerHeight > KEYBOARD_SHRINK_PX);
  };
  win.addEventListener("resize", update);
}

export function resetSystemKeysForTests(): void {
  backStarted = false;
  keyboardStarted = false;
}
