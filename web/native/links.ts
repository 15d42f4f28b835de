// Outside links in the desktop shell go to the system's handler, never into the window.
import { invokeDesktop } from "./desktop";
import { isDesktopShell, pageOrigin } from "./host";

const OUTSIDE_SCHEMES = new Set(["mailto:", "tel:", "whatsapp:", "sms:"]);

export function isExternalLink(href: string, origin: string): boolean {
  let url: URL;
  try {
    url = new URL(href, `${origin}/`);
  } catch {
    return false;
  }
  if (OUTSIDE_SCHEMES.has(url.protocol)) return true;
  if (url.protocol !== "http:" && url.protocol !== "https:") return false;
  return url.origin !== origin;
}

function openOutside(href: string, origin: string): void {
  invokeDesktop("open_external", { url: new URL(href, `${origin}/`).href }).catch(() => {});
}

let intercepting = false;

/** Desktop shell only, once per page: link clicks and window.open of outside addresses go to open_external. */
export function interceptExternalLinks(): void {
  if (intercepting || !isDesktopShell()) return;
  intercepting = true;

  document.addEventListener(
    "click",
    (event) => {
      if (event.defaultPrevented) return;
      const target = event.target as Node | null;
      const start = target instanceof Element ? target : (target?.parentElement ?? null);
      const link = start?.closest("a[href], area[href]");
      const href = link?.getAttribute("href");
      if (href == null) return;
      const origin = pageOrigin();
      if (!isExternalLink(href, origin)) return;
      event.preventDefault();
      openOutside(href, origin);
    },
    true,
  );

  const browserOpen = window.open.bind(window);
  window.open = (url?: string | URL, target?: string, features?: string) => {
    const address = url == null ? "" : String(url);
    const origin = pageOrigin();
    if (address !== "" && isExternalLink(address, origin)) {
      openOutside(address, origin);
      return null;
    }
    return browserOpen(url, target, features);
  };
}
