// Where the More page's policy and feedback links lead.
import type { BundleInfo } from "../../native/bundle-info";

/**
 * A public page of the site. In a native shell the page is the hosted site's, opened outside
 * the window (the desktop shell has no second window of its own).
 */
export function sitePage(path: string, nativeShell: boolean, site: string): string {
  return nativeShell ? `${site.replace(/\/$/, "")}${path}` : path;
}

/** The feedback page, told that it was opened from the app and with which bundle. */
export function feedbackPath(bundle: BundleInfo | null): string {
  const v = bundle ? `&v=${encodeURIComponent(`${bundle.version} ${bundle.code}`)}` : "";
  return `/feedback?from=app${v}`;
}
