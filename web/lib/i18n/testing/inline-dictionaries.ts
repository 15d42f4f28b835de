// For the unit tests only: each language's eager glob of dictionary files becomes one object
// written into the module that asks for it. Every test file loads the four languages afresh, and
// as 190 separate modules, each fetched from the test runner, they cost about half a second of
// a busy machine per file; written in, they are four. The shape the glob gives is kept.
import fs from "node:fs";
import path from "node:path";
import type { Plugin } from "vite";

const GLOB = /import\.meta\.glob<\{ default: Dictionary \}>\("\.\/dict\/\*\.(en|sw|fr|pt)\.json", \{ eager: true \}\)/g;

export function inlineDictionaries(): Plugin {
  return {
    name: "tellimoro-inline-dictionaries",
    enforce: "pre",
    transform(code, id) {
      if (!/[\\/]lib[\\/]i18n[\\/][^\\/]+\.ts$/.test(id) || !code.includes("import.meta.glob")) return null;
      const dir = path.join(path.dirname(id), "dict");
      let changed = false;
      const out = code.replace(GLOB, (_whole, language: string) => {
        changed = true;
        const entries = fs
          .readdirSync(dir)
          .filter((f) => f.endsWith(`.${language}.json`))
          .sort()
          .map((f) => {
            const file = path.join(dir, f);
            this.addWatchFile(file);
            return `${JSON.stringify(`./dict/${f}`)}: { default: ${fs.readFileSync(file, "utf8")} }`;
          });
        return `({${entries.join(",\n")}})`;
      });
      return changed ? { code: out, map: null } : null;
    },
  };
}
