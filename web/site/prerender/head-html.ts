// A page's head written into the built shell, for readers that run no script (search engines'
// first look, link previews in WhatsApp and Facebook). The root head's own entries take the
// page's values and keep theirs in `data-root-content`, so that a page served for another path
// can give them back; the page's further entries are marked `data-site-head`, as the code marks
// the entries it writes, so that the code takes them over rather than adding them again.
// Imports nothing but types: the build and the server function that writes a blog post's head
// both use it.
import type { HeadTags } from "../head-tags";

export const escapeText = (s: string) => s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
export const escapeAttr = (s: string) => escapeText(s).replace(/"/g, "&quot;");

/** The document's language attribute set to `language`. */
export function withLanguage(html: string, language: string): string {
  return html.replace(/<html([^>]*)>/, (_whole, attrs: string) => `<html${attrs.replace(/lang="[^"]*"/, `lang="${escapeAttr(language)}"`)}>`);
}

/**
 * The shell with the head's title and the root head's entries set to the page's; `added` holds
 * the page's other entries, for the caller to write into the head with anything else it adds.
 */
export function withHeadEntries(shell: string, head: HeadTags): { html: string; added: string[] } {
  let out = shell.replace(/<title>([^<]*)<\/title>/, (_w, old: string) => `<title data-root-content="${escapeAttr(old)}">${escapeText(head.title)}</title>`);
  const added: string[] = [];
  for (const m of head.meta) {
    const found = new RegExp(`<meta ${m.key}="${m.id.replace(/[.:]/g, "\\$&")}" content="([^"]*)"\\s*/?>`);
    if (found.test(out)) {
      out = out.replace(found, (_w, old: string) => `<meta ${m.key}="${m.id}" content="${escapeAttr(m.content)}" data-root-content="${old}" />`);
    } else {
      added.push(`<meta ${m.key}="${m.id}" content="${escapeAttr(m.content)}" data-site-head />`);
    }
  }
  for (const l of head.links) {
    const lang = l.hreflang ? ` hreflang="${escapeAttr(l.hreflang)}"` : "";
    added.push(`<link rel="${l.rel}"${lang} href="${escapeAttr(l.href)}" data-site-head />`);
  }
  return { html: out, added };
}
