// Blog bodies come from an editor and a database we don't control, so they are rebuilt from a
// short list of harmless tags instead of being trusted: whatever is not on the list loses its
// markup, and the elements that carry code or forms lose their content too.

const DROPPED_WITH_CONTENT = new Set([
  "script", "style", "iframe", "object", "noscript", "template", "svg", "math", "form", "button",
  "textarea", "select", "title", "head", "audio", "video", "canvas", "applet", "frameset",
]);

const ALLOWED = new Set([
  "h2", "h3", "h4", "p", "ul", "ol", "li", "strong", "em", "b", "i", "u", "s", "sup", "sub", "code",
  "pre", "blockquote", "br", "hr", "table", "caption", "thead", "tbody", "tfoot", "tr", "th", "td", "a",
]);

const VOID = new Set(["br", "hr"]);

const SAFE_SCHEMES = new Set(["http", "https", "mailto", "tel"]);

const escapeText = (s: string) => s.replace(/</g, "&lt;").replace(/>/g, "&gt;");
const escapeAttr = (s: string) =>
  s.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

const NAMED: Record<string, string> = { amp: "&", lt: "<", gt: ">", quot: '"', apos: "'" };

/**
 * The character references of an attribute. A named one counts only with its ";": a bare "&" in
 * a link's query ("?v=abc&t=30") is the character itself, kept. Unknown names vanish rather than
 * pass through; numeric ones are read with or without their ";", as a browser reads them.
 */
function decodeEntities(s: string): string {
  return s.replace(/&(#[xX][0-9a-fA-F]+;?|#[0-9]+;?|[a-zA-Z][a-zA-Z0-9]*;)/g, (_whole, found: string) => {
    const ref = found.endsWith(";") ? found.slice(0, -1) : found;
    if (ref[0] !== "#") return Object.hasOwn(NAMED, ref) ? NAMED[ref] : "";
    const code = ref[1] === "x" || ref[1] === "X" ? parseInt(ref.slice(2), 16) : parseInt(ref.slice(1), 10);
    if (!Number.isFinite(code) || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return "";
    return String.fromCodePoint(code);
  });
}

/** The link target as written, or null when it could run code or go somewhere odd. */
function safeHref(raw: string): string | null {
  // eslint-disable-next-line no-control-regex
  const value = decodeEntities(raw).replace(/[\u0000-\u001f\u007f-\u009f]/g, "").trim();
  if (!value) return null;
  const scheme = /^([a-zA-Z][a-zA-Z0-9+.-]*):/.exec(value.replace(/\s+/g, ""));
  if (scheme && !SAFE_SCHEMES.has(scheme[1].toLowerCase())) return null;
  return value;
}

/** Attribute name → value (first occurrence wins), from the text of a tag after its name. */
function parseAttributes(text: string): Map<string, string> {
  const out = new Map<string, string>();
  let i = 0;
  while (i < text.length) {
    while (i < text.length && /[\s/]/.test(text[i])) i++;
    if (i >= text.length) break;
    const start = i;
    // A stray "=" or quote where a name should be is taken as part of the name, as browsers do.
    i++;
    while (i < text.length && !/[\s/>=]/.test(text[i])) i++;
    const name = text.slice(start, i).toLowerCase();
    while (i < text.length && /\s/.test(text[i])) i++;
    let value = "";
    if (text[i] === "=") {
      i++;
      while (i < text.length && /\s/.test(text[i])) i++;
      const q = text[i];
      if (q === '"' || q === "'") {
        const end = text.indexOf(q, i + 1);
        value = text.slice(i + 1, end < 0 ? text.length : end);
        i = end < 0 ? text.length : end + 1;
      } else {
        const s = i;
        while (i < text.length && !/\s/.test(text[i])) i++;
        value = text.slice(s, i);
      }
    }
    if (!out.has(name)) out.set(name, value);
  }
  return out;
}

function keptAttributes(tag: string, attrs: Map<string, string>): string {
  let out = "";
  if (tag === "a" && attrs.has("href")) {
    const href = safeHref(attrs.get("href")!);
    if (href !== null) out += ` href="${escapeAttr(href)}"`;
  }
  if (tag === "td" || tag === "th") {
    for (const name of ["colspan", "rowspan"]) {
      const v = attrs.get(name);
      if (v !== undefined && /^[0-9]{1,3}$/.test(v)) out += ` ${name}="${v}"`;
    }
  }
  if (tag === "th") {
    const scope = attrs.get("scope");
    if (scope !== undefined && /^(row|col)(group)?$/i.test(scope)) out += ` scope="${scope.toLowerCase()}"`;
  }
  return out;
}

/** Index just past the `>` that closes a tag starting at `from`, quotes respected; -1 if none. */
function tagEnd(text: string, from: number): number {
  let quote = "";
  for (let i = from; i < text.length; i++) {
    const c = text[i];
    if (quote) {
      if (c === quote) quote = "";
    } else if (c === '"' || c === "'") quote = c;
    else if (c === ">") return i + 1;
  }
  return -1;
}

export function sanitizeHtml(input: string): string {
  let text = String(input ?? "");
  const cut = /<\s*\/\s*body_html\s*>/i.exec(text);
  if (cut) text = text.slice(0, cut.index);

  let out = "";
  let i = 0;
  while (i < text.length) {
    const lt = text.indexOf("<", i);
    if (lt < 0) {
      out += escapeText(text.slice(i));
      break;
    }
    out += escapeText(text.slice(i, lt));
    i = lt;

    if (text.startsWith("<!--", i)) {
      const end = text.indexOf("-->", i + 4);
      i = end < 0 ? text.length : end + 3;
      continue;
    }
    if (text[i + 1] === "!" || text[i + 1] === "?") {
      const end = text.indexOf(">", i + 2);
      i = end < 0 ? text.length : end + 1;
      continue;
    }

    const head = /^<(\/?)([a-zA-Z][a-zA-Z0-9:-]*)/.exec(text.slice(i, i + 256));
    if (!head) {
      out += "&lt;";
      i++;
      continue;
    }
    const closing = head[1] === "/";
    const name = head[2].toLowerCase();
    const end = tagEnd(text, i + head[0].length);
    if (end < 0) break; // an unclosed tag takes the rest of the text with it
    const inner = text.slice(i + head[0].length, end - 1);
    i = end;

    if (DROPPED_WITH_CONTENT.has(name)) {
      if (closing) continue;
      const close = new RegExp(`</${name.replace(/[-:]/g, "\\$&")}[\\s/>]`, "i").exec(text.slice(i));
      if (!close) {
        i = text.length;
        break;
      }
      const closeEnd = tagEnd(text, i + close.index + 2 + name.length);
      i = closeEnd < 0 ? text.length : closeEnd;
      continue;
    }
    if (!ALLOWED.has(name)) continue;
    if (closing) {
      if (!VOID.has(name)) out += `</${name}>`;
      continue;
    }
    out += `<${name}${keptAttributes(name, parseAttributes(inner))}>`;
  }
  return out.trim();
}
