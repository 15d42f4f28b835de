// The head of a public site page as plain data (title, meta entries, links), from the page's
// title, description and path. Imports nothing, so that whatever serves a page can build its
// head: the page itself, the build that draws it, and the server function that writes a blog
// post's head for readers that run no script.

/** What a head needs of the site's settings. */
export interface HeadSite {
  name: string;
  /** The site address without a trailing slash. */
  url: string;
  indexable: boolean;
}

export interface HeadMeta {
  /** `name` entries (description, robots, twitter:*) or `property` entries (og:*, article:*). */
  key: "name" | "property";
  id: string;
  content: string;
}
export interface HeadLink {
  rel: string;
  href: string;
  hreflang?: string;
}
export interface HeadTags {
  title: string;
  meta: HeadMeta[];
  links: HeadLink[];
}

export interface PageMetaInput {
  title: string;
  description: string;
  path: string;
  type?: string;
  image?: string;
  published?: string;
  modified?: string;
  language?: "en" | "sw";
  /** The path of the same page in the other of English and Kiswahili. */
  alternate?: string;
  /** A public page is indexed even on a deployment that is otherwise kept out of search. */
  public?: boolean;
  noindex?: boolean;
}

export const INDEX_ROBOTS = "index, follow, max-image-preview:large, max-snippet:-1";
export const NO_INDEX_ROBOTS = "noindex, nofollow";
export const OG_IMAGE = "/og/tellimoro.png";

const name = (id: string, content: string): HeadMeta => ({ key: "name", id, content });
const prop = (id: string, content: string): HeadMeta => ({ key: "property", id, content });

/** The head of a page of the site at `config.url`. */
export function headTagsFor(input: PageMetaInput, config: HeadSite): HeadTags {
  const site = config.url;
  const language = input.language ?? "en";
  const indexed = (config.indexable || input.public === true) && !input.noindex;
  const image = site + (input.image ?? OG_IMAGE);
  const meta: HeadMeta[] = [
    name("description", input.description),
    name("robots", indexed ? INDEX_ROBOTS : NO_INDEX_ROBOTS),
    prop("og:title", input.title),
    prop("og:description", input.description),
    prop("og:type", input.type ?? "website"),
    prop("og:url", site + input.path),
    prop("og:site_name", config.name),
    prop("og:locale", language === "sw" ? "sw_KE" : "en_KE"),
    prop("og:image", image),
    prop("og:image:width", "1200"),
    prop("og:image:height", "630"),
    prop("og:image:alt", input.title),
    name("twitter:card", "summary_large_image"),
    name("twitter:image", image),
  ];
  if (input.published) meta.push(prop("article:published_time", input.published));
  if (input.modified) meta.push(prop("article:modified_time", input.modified));
  const links: HeadLink[] = [{ rel: "canonical", href: site + input.path }];
  if (input.alternate) {
    links.push({ rel: "alternate", hreflang: language, href: site + input.path });
    links.push({ rel: "alternate", hreflang: language === "sw" ? "en" : "sw", href: site + input.alternate });
  }
  return { title: input.title, meta, links };
}
