// The document head of a page: title, description and robots, on top of the root head that
// index.html carries. Applied by the root layout on every change of page or language.
import { useEffect, useSyncExternalStore } from "react";
import { translate } from "../lib/i18n/translate";
import { applyIdentity, identityFor } from "../site/identity";
import type { RouteHead } from "./route-table";

export interface PageHead {
  title: string;
  description: string;
  robots: string;
}

export const ROOT_TITLE = "Tellimoro";
export const ROOT_DESCRIPTION = "Customers, debts, sales and stock for your business. Works without internet.";

export function appPageHead(title: string, description: string, product = "Tellimoro"): PageHead {
  return { title: `${title} · ${product}`, description, robots: "noindex, nofollow" };
}

/** A route's head in a language (the dictionary keys of shop pages are translated). */
export function routeHead(head: RouteHead | undefined, language: string): PageHead {
  if (!head) return { title: ROOT_TITLE, description: ROOT_DESCRIPTION, robots: "" };
  const description = head.descKey ? translate(language, head.descKey) : (head.description ?? "");
  const robots = head.indexable ? "" : "noindex, nofollow";
  if (head.fullTitle) return { title: head.fullTitle, description: description || ROOT_DESCRIPTION, robots };
  const title = head.titleKey ? translate(language, head.titleKey) : (head.title ?? ROOT_TITLE);
  return { ...appPageHead(title, description, head.product), robots };
}

function meta(name: string): HTMLMetaElement {
  let el = document.head.querySelector<HTMLMetaElement>(`meta[name="${name}"]`);
  if (!el) {
    el = document.createElement("meta");
    el.name = name;
    document.head.appendChild(el);
  }
  return el;
}

export function applyPageHead(head: PageHead): void {
  if (document.title !== head.title) document.title = head.title;
  meta("description").content = head.description || ROOT_DESCRIPTION;
  if (head.robots) meta("robots").content = head.robots;
  else document.head.querySelector('meta[name="robots"]')?.remove();
}

// ---- a page's own head (a tutorial's title, a record's name), which wins over its route's ----

let override: { owner: symbol; head: Partial<PageHead> } | null = null;
const listeners = new Set<() => void>();
const tell = () => listeners.forEach((l) => l());

export function usePageHeadOverride(): Partial<PageHead> | null {
  return useSyncExternalStore(
    (l) => {
      listeners.add(l);
      return () => listeners.delete(l);
    },
    () => override?.head ?? null,
    () => null,
  );
}

/** Lets a page name itself in the head while it is shown (e.g. `appPageHead(name, desc)`). */
export function usePageHead(head: Partial<PageHead> | null): void {
  const title = head?.title;
  const description = head?.description;
  const robots = head?.robots;
  useEffect(() => {
    if (title === undefined && description === undefined) return;
    const owner = Symbol("page-head");
    override = { owner, head: { title, description, robots } };
    tell();
    return () => {
      if (override?.owner === owner) {
        override = null;
        tell();
      }
    };
  }, [title, description, robots]);
}

// ---- the two sets of home-screen links: the shop's and the admin console's ----

/** Leaves the manifest, touch icon and home-screen title of the current app: the console's or the shop's. */
export function syncHeadSet(admin: boolean): void {
  applyIdentity(identityFor(admin ? "/admin" : "/app"));
}

/** Inside the mobile shell the page must not draw under the system bars. */
export function fitViewport(mobileShell: boolean): void {
  const el = document.head.querySelector<HTMLMetaElement>('meta[name="viewport"]');
  if (!el) return;
  const base = "width=device-width, initial-scale=1";
  el.content = mobileShell ? base : `${base}, viewport-fit=cover`;
}
