// Every class name a component gives an element has a rule in some stylesheet, so no screen
// is drawn as bare browser defaults. Names built from a value (`tone-${tone}`) are checked by
// their fixed start only where a rule names it.
import fs from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";

const web = path.resolve(import.meta.dirname, "..");
const SKIP = new Set(["node_modules", "testing"]);

function files(dir: string, out: string[] = []): string[] {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    if (SKIP.has(entry.name)) continue;
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) files(full, out);
    else out.push(full);
  }
  return out;
}

function cssClasses(text: string): Set<string> {
  const body = text.replace(/\/\*[\s\S]*?\*\//g, "");
  // Selectors (and at-rule preludes) are what stands before each opening brace.
  const selectors = [...body.matchAll(/([^{};]*)\{/g)].map((m) => m[1]).join(" ");
  return new Set([...selectors.matchAll(/\.(-?[_a-zA-Z][\w-]*)/g)].map((m) => m[1]));
}

/** The expression after `className={`, up to its closing brace. */
function expressionAt(text: string, start: number): string {
  let depth = 1;
  let i = start;
  while (i < text.length && depth) {
    if (text[i] === "{") depth++;
    if (text[i] === "}") depth--;
    i++;
  }
  return text.slice(start, i - 1);
}

function usedClasses(text: string): Set<string> {
  const names = new Set<string>();
  const add = (raw: string) => raw.split(/\s+/).forEach((t) => /^-?[_a-zA-Z][\w-]*$/.test(t) && names.add(t));
  for (const m of text.matchAll(/className\s*=\s*"([^"]*)"/g)) add(m[1]);
  for (const m of text.matchAll(/className\s*=\s*\{/g)) {
    // Strings an expression compares against (platform === "ios") are values, not class names.
    const expression = expressionAt(text, m.index + m[0].length).replace(/[!=]==\s*("[^"\n]*"|'[^'\n]*')|("[^"\n]*"|'[^'\n]*')\s*[!=]==/g, " ");
    // Plain string parts, and the strings chosen inside a template's ${…}.
    for (const s of expression.matchAll(/"([^"\n]*)"|'([^'\n]*)'/g)) add(s[1] ?? s[2]);
    for (const s of expression.matchAll(/`([^`]*)`/g)) add(s[1].replace(/\$\{[^}]*\}?/g, " "));
  }
  return names;
}


describe("stylesheets", () => {
  it("define every class name the components use", () => {
    const all = files(web);
    const defined = new Set<string>();
    for (const f of all.filter((f) => f.endsWith(".css"))) for (const c of cssClasses(fs.readFileSync(f, "utf8"))) defined.add(c);
    const missing: string[] = [];
    for (const f of all.filter((f) => /\.tsx?$/.test(f) && !/\.test\.tsx?$/.test(f))) {
      for (const name of usedClasses(fs.readFileSync(f, "utf8"))) {
        // A name's fixed start (`tone-` of `tone-${tone}`): some rule must begin with it.
        const known = name.endsWith("-") ? [...defined].some((d) => d.startsWith(name)) : defined.has(name);
        const place = `${path.relative(web, f)}: ${name}`;
        if (!known) missing.push(place);
      }
    }
    expect(missing).toEqual([]);
  });

  it("keep the kit's rules in their layer, below every page's own sheet", () => {
    // A rule outside the layer would again win or lose against the pages by the order the sheets came in.
    const kit = fs.readFileSync(path.join(web, "styles/app.css"), "utf8").replace(/\/\*[\s\S]*?\*\//g, "").trim();
    expect(kit.startsWith("@layer kit {")).toBe(true);
    let depth = 0;
    let closedAt = -1;
    for (let i = 0; i < kit.length && closedAt < 0; i++) {
      if (kit[i] === "{") depth++;
      if (kit[i] === "}" && --depth === 0) closedAt = i;
    }
    expect(closedAt).toBe(kit.length - 1);
  });
});
