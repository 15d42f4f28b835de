// What a page prints, as poppler's pdftotext reads it back from Chromium's PDF of the page.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import type { Page } from "playwright-core";
import { artifactPath, tempDir } from "./paths";

/**
 * The page printed to PDF (A4, its own page sizes first) and read back: text per page. The PDF
 * is kept as the artefact `name` when one is given.
 */
export async function printedPages(page: Page, name?: string): Promise<string[]> {
  const file = name ? artifactPath(name) : path.join(tempDir("pdf"), "printed.pdf");
  fs.writeFileSync(file, await page.pdf({ format: "A4", preferCSSPageSize: true }));
  // pdftotext ends every page with a form feed.
  return execFileSync("pdftotext", ["-layout", file, "-"], { encoding: "utf8" }).split("\f").slice(0, -1);
}

/** How many times `word` stands in `text`. */
export const timesIn = (text: string, word: string) => text.split(word).length - 1;
