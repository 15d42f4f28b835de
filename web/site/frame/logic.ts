// The footer's short names of the site's pages, taken from their titles.
import { siteConfig } from "../config";

const capitalise = (s: string) => (s ? s[0].toUpperCase() + s.slice(1) : s);

function withoutProduct(title: string, name = siteConfig.name): string {
  return title.startsWith(name) ? title.slice(name.length).trimStart() : title;
}

/** A guide's title up to its first colon. */
export const guideShortTitle = (title: string) => title.split(":", 1)[0].trim();

/** "Tellimoro for salons" → "Salons". */
export function industryShortTitle(title: string, name = siteConfig.name): string {
  return capitalise(withoutProduct(title, name).replace(/^for\s+/i, "").trim());
}

/** "Tellimoro vs paper books for shops" → "Vs paper books". */
export function comparisonShortTitle(title: string, name = siteConfig.name): string {
  return capitalise(withoutProduct(title, name).split(/ for |:/, 1)[0].trim());
}
