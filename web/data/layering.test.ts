// The data layer is the floor the rest stands on: records, their storage and synchronisation,
// the live tables and the plain tables of languages, countries and business kinds. It knows
// nothing of the rules, screens and printing above it, so no file of it (its benchmarks aside)
// names a module up there, statically, dynamically or as a test's mock.
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

const here = fileURLToPath(import.meta.url);
const web = path.dirname(path.dirname(here));
const ABOVE = ["lib", "ui", "routes", "printing", "portals", "site", "admin"];

/** The modules a source text names: imports, re-exports, dynamic imports and test mocks. */
function named(text: string): string[] {
  const found: string[] = [];
  const forms = /(?:\bfrom|\bimport|\bimport\s*\(|\b(?:mock|doMock|importActual)\s*\()\s*(["'`])([^"'`]+)\1/g;
  for (const m of text.matchAll(forms)) found.push(m[2]);
  return found;
}

function sources(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) return entry.name === "bench" || entry.name === "node_modules" ? [] : sources(full);
    return /\.(ts|tsx)$/.test(entry.name) ? [full] : [];
  });
}

/** The folder of web/ a module named from `file` lies in, or null for a package. */
function layerOf(file: string, spec: string): string | null {
  if (!spec.startsWith(".")) return null;
  return path.relative(web, path.resolve(path.dirname(file), spec)).split(path.sep)[0];
}

describe("the data layer", () => {
  it("finds the modules a file names in every form", () => {
    const text = [
      `import { a } from "../lib/money";`,
      `import type { B } from '../../lib/x';`,
      `export { c } from "./db";`,
      `import "../lib/side-effect";`,
      `const m = await import("../../lib/etims/queue");`,
      `vi.mock("../lib/mocked", () => ({}));`,
      `import {\n  d,\n} from "react";`,
    ].join("\n");
    expect(named(text)).toEqual(["../lib/money", "../../lib/x", "./db", "../lib/side-effect", "../../lib/etims/queue", "../lib/mocked", "react"]);
  });

  it("names no module of the layers above it", () => {
    // This file names such modules only as examples for the scan.
    const files = sources(path.join(web, "data")).filter((file) => file !== here);
    expect(files.length).toBeGreaterThan(50);
    const upward = files.flatMap((file) =>
      named(readFileSync(file, "utf8"))
        .filter((spec) => ABOVE.includes(layerOf(file, spec) ?? ""))
        .map((spec) => `${path.relative(web, file)} names ${spec}`),
    );
    expect(upward).toEqual([]);
  });
});
