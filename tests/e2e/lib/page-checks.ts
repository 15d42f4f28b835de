// What a walk over the shop's pages checks on each one: that it keeps to the screen's width, that
// no text is cut short, that a scan button leaves its field the room, that search boxes show
// their whole placeholder, that headings break neither a document number nor a hyphenated word,
// and what axe-core finds.
import fs from "node:fs";
import { createRequire } from "node:module";
import type { Page } from "playwright-core";
import { within } from "../../../scripts/lib/patience";

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

/** How far the page scrolls sideways, in pixels (0 when it keeps to the window). */
export function sideways(page: Page): Promise<number> {
  return page.evaluate(() => Math.max(document.documentElement.scrollWidth, document.body.scrollWidth) - document.documentElement.clientWidth);
}

/**
 * Waits until the page shows no loading placeholder and nothing is still fading or rising into
 * place, so that what is measured is what stays.
 */
export async function drawn(page: Page): Promise<void> {
  await page.waitForFunction(
    () =>
      !document.querySelector(".shimmer, .dt-pulse") &&
      document.getAnimations().every((a) => a.playState !== "running" || a.effect?.getComputedTiming().endTime === Infinity),
    undefined,
    { timeout: within(15_000) },
  );
}

/** The texts shown cut short with an ellipsis (elements squeezed to a pixel, hidden from sight on purpose, aside). */
export function cutTexts(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const cut: string[] = [];
    for (const el of document.querySelectorAll<HTMLElement>("body *")) {
      if (el.clientWidth <= 1 || el.scrollWidth <= el.clientWidth + 1) continue;
      if (getComputedStyle(el).textOverflow !== "ellipsis") continue;
      cut.push(`"${(el.textContent ?? "").trim().slice(0, 60)}" shows ${el.clientWidth} of ${el.scrollWidth} px`);
    }
    return cut;
  });
}

/** Document numbers (INV-AB0071) in the page's headings that a line break splits. */
export function splitNumbers(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const split: string[] = [];
    for (const heading of document.querySelectorAll<HTMLElement>("main h1, main h2")) {
      const text = heading.textContent ?? "";
      for (const m of text.matchAll(/\b[A-Z]{1,4}-[A-Z0-9]{2,}\b/g)) {
        // The match as a range over the heading's text nodes.
        const range = document.createRange();
        const walker = document.createTreeWalker(heading, NodeFilter.SHOW_TEXT);
        let offset = 0;
        let started = false;
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          const length = node.textContent?.length ?? 0;
          if (!started && m.index! < offset + length) {
            range.setStart(node, m.index! - offset);
            started = true;
          }
          if (started && m.index! + m[0].length <= offset + length) {
            range.setEnd(node, m.index! + m[0].length - offset);
            break;
          }
          offset += length;
        }
        const lines = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.bottom)));
        if (lines.size > 1) split.push(`"${m[0]}" in "${text.trim().slice(0, 60)}" across ${lines.size} lines`);
      }
    }
    return split;
  });
}

/** Hyphenated words in the page's headings that a line break splits at the hyphen ("cash-" / "up"). */
export function brokenHyphens(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const broken: string[] = [];
    const lineOf = (node: Node, at: number) => {
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + 1);
      const rect = [...range.getClientRects()].find((r) => r.width > 0);
      return rect ? Math.round(rect.top) : null;
    };
    for (const heading of document.querySelectorAll<HTMLElement>("main h1, main h2, [role=dialog] h1, [role=dialog] h2")) {
      const walker = document.createTreeWalker(heading, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const text = node.textContent ?? "";
        for (const m of text.matchAll(/[\p{L}\p{N}]-[\p{L}\p{N}]/gu)) {
          const [hyphen, next] = [lineOf(node, m.index + 1), lineOf(node, m.index + 2)];
          if (hyphen !== null && next !== null && next > hyphen) broken.push(`"${(heading.textContent ?? "").trim().slice(0, 60)}" breaks after "${text.slice(Math.max(0, m.index - 10), m.index + 2)}"`);
        }
      }
    }
    return broken;
  });
}

export interface ScanRow {
  button: number;
  field: number;
}

/** Each camera-scan button's width and that of what stands beside it (a search or barcode field, the till's picker). */
export function scanRows(page: Page): Promise<ScanRow[]> {
  return page.evaluate(() =>
    [...document.querySelectorAll<HTMLElement>(".scan-button")].map((b) => {
      const beside = [...(b.parentElement?.children ?? [])].find((c) => c !== b) as HTMLElement | undefined;
      return { button: Math.round(b.getBoundingClientRect().width), field: Math.round(beside?.getBoundingClientRect().width ?? 0) };
    }),
  );
}

/**
 * Runs `measure` as the page is drawn and again with the main sheet moved after every other
 * sheet, where the route preload of an earlier build appended it a second time: the pages' rules
 * must win over the kit's in either order.
 */
export async function inBothSheetOrders<T>(page: Page, measure: () => Promise<T>): Promise<[T, T]> {
  const first = await measure();
  const moved = await page.evaluate(() => {
    const main = document.querySelector('style[data-href*="/assets/index-"], link[rel="stylesheet"][href*="/assets/index-"]');
    if (!main) return false;
    const mark = document.createComment("main sheet");
    main.before(mark);
    document.head.append(main);
    (window as unknown as { putBackMainSheet: () => void }).putBackMainSheet = () => mark.replaceWith(main);
    return true;
  });
  if (!moved) throw new Error("the main sheet is not in the page");
  try {
    return [first, await measure()];
  } finally {
    await page.evaluate(() => (window as unknown as { putBackMainSheet: () => void }).putBackMainSheet());
  }
}

/** The search boxes whose placeholder (their only label) does not fit in them. */
export function cutPlaceholders(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const ctx = document.createElement("canvas").getContext("2d")!;
    const cut: string[] = [];
    for (const input of document.querySelectorAll<HTMLInputElement>('input[type="search"][placeholder]')) {
      if (input.value || input.offsetWidth === 0) continue;
      const style = getComputedStyle(input);
      ctx.font = style.font;
      const room = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      const needed = ctx.measureText(input.placeholder).width;
      if (needed > room + 1) cut.push(`"${input.placeholder}" needs ${Math.ceil(needed)} px, has ${Math.floor(room)}`);
    }
    return cut;
  });
}

/** What of the page axe-core looks at: all of it, or the page's own part (the frame around it is the same on every page). */
export type AxeScope = "document" | "page";
const PAGE_PARTS = ["main", ".record-panel", '[role="dialog"]'];

/**
 * The serious and critical findings of axe-core on the page as it is, one line per element;
 * `rules` limits the run to those rules.
 */
export async function axeFindings(page: Page, scope: AxeScope, rules?: string[]): Promise<string[]> {
  if (!(await page.evaluate(() => "axe" in window))) await page.addScriptTag({ content: axeSource });
  return page.evaluate(async ([only, parts]) => {
    type Result = { violations: { id: string; impact: string | null; nodes: { target: string[]; failureSummary?: string }[] }[] };
    const axe = (window as unknown as { axe: { run: (context: object, options: object) => Promise<Result> } }).axe;
    const options = only ? { runOnly: { type: "rule", values: only }, resultTypes: ["violations"] } : { resultTypes: ["violations"] };
    const context = parts ? { include: parts.filter((p) => document.querySelector(p)).map((p) => [p]) } : document;
    const result = await axe.run(context, options);
    return result.violations
      .filter((v) => v.impact === "serious" || v.impact === "critical")
      .flatMap((v) => v.nodes.map((n) => `${v.id} ${n.target.join(" ")}: ${(n.failureSummary ?? "").split("\n").slice(1).join(" ").trim()}`));
  }, [rules ?? null, scope === "page" ? PAGE_PARTS : null] as const);
}
