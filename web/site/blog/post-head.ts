// A blog post's head, and the site shell with it written in: the page that link previews and
// search engines read at /blog/<slug>, which run no script. The blog page shows the same head once
// its code has the post. Imports nothing with a side, so that the server function that answers
// those readers (backend/functions/blog-page.ts) builds the very head the page does.
import { headTagsFor, type HeadSite, type HeadTags } from "../head-tags";
import { withHeadEntries, withLanguage } from "../prerender/head-html";
import type { BlogPost } from "./types";

export const postPath = (slug: string) => `/blog/${encodeURIComponent(slug)}`;

/** The head of the post at `slug`: `post` is undefined while it is on its way, null when none is published there. */
export function postHead(slug: string, post: BlogPost | null | undefined, site: HeadSite): HeadTags {
  if (!post) return headTagsFor({ title: `Blog · ${site.name}`, description: "", path: postPath(slug), noindex: post === null }, site);
  return headTagsFor(
    {
      title: post.seo_title || post.title,
      description: post.meta_description || post.excerpt,
      path: postPath(post.slug),
      language: post.language === "sw" ? "sw" : "en",
      type: "article",
      published: post.published_at,
      modified: post.updated_at,
    },
    site,
  );
}

/** The site shell (the built site.html) with the head of the post at `slug`, or of its absence. */
export function postPage(shell: string, slug: string, post: BlogPost | null, site: HeadSite): string {
  const { html, added } = withHeadEntries(withLanguage(shell, post?.language === "sw" ? "sw" : "en"), postHead(slug, post, site));
  return html.replace("</head>", `  ${added.join("\n    ")}\n  </head>`);
}
