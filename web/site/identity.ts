// Which of the two installable apps a page belongs to: the shop app or the admin console, each
// with its own manifest, touch icon and home-screen title.
export interface AppIdentity {
  manifest: string;
  touchIcon: string;
  title: string;
}

export const shopIdentity: AppIdentity = { manifest: "/manifest.webmanifest", touchIcon: "/icons/apple-touch-icon.png", title: "Tellimoro" };
export const adminIdentity: AppIdentity = { manifest: "/admin.webmanifest", touchIcon: "/icons/admin-apple-touch-icon.png", title: "TL Admin" };

export function isAdminPath(path: string): boolean {
  const bare = path.split(/[?#]/, 1)[0];
  return bare === "/admin" || bare.startsWith("/admin/");
}

export const identityFor = (path: string): AppIdentity => (isAdminPath(path) ? adminIdentity : shopIdentity);

const ENTRIES: { selector: string; attr: string; value: (id: AppIdentity) => string }[] = [
  { selector: 'link[rel="manifest"]', attr: "href", value: (id) => id.manifest },
  { selector: 'link[rel="apple-touch-icon"]', attr: "href", value: (id) => id.touchIcon },
  { selector: 'meta[name="apple-mobile-web-app-title"]', attr: "content", value: (id) => id.title },
];

/**
 * Makes the head agree with the identity where stale copies were left: of each entry, when one
 * carries the identity's value every other copy goes; when none does, all are left alone.
 */
export function pruneHeadLinks(identity: AppIdentity, head: HTMLHeadElement = document.head): void {
  for (const entry of ENTRIES) {
    const all = [...head.querySelectorAll(entry.selector)];
    const want = entry.value(identity);
    if (!all.some((el) => el.getAttribute(entry.attr) === want)) continue;
    for (const el of all) if (el.getAttribute(entry.attr) !== want) el.remove();
  }
}

/** Adds the identity's entries where missing, then prunes the others. */
export function applyIdentity(identity: AppIdentity, head: HTMLHeadElement = document.head): void {
  const doc = head.ownerDocument;
  for (const entry of ENTRIES) {
    const want = entry.value(identity);
    if ([...head.querySelectorAll(entry.selector)].some((el) => el.getAttribute(entry.attr) === want)) continue;
    const el = entry.selector.startsWith("link") ? doc.createElement("link") : doc.createElement("meta");
    if (el instanceof HTMLLinkElement) el.rel = entry.selector.includes("manifest") ? "manifest" : "apple-touch-icon";
    else el.setAttribute("name", "apple-mobile-web-app-title");
    el.setAttribute(entry.attr, want);
    head.appendChild(el);
  }
  pruneHeadLinks(identity, head);
}
