import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { servedInterface, type ServedInterface } from "./lib/served-interface";
import { launchChromium } from "./lib/chromium";
import { repoRoot, tempDir } from "./lib/paths";
import { readEscPos } from "../../web/printing/testing/escpos-reader";
import { within } from "../../scripts/lib/patience";

describe("receipts", () => {
  let served: ServedInterface;
  beforeAll(async () => {
    served = await servedInterface();
  });
  afterAll(async () => served?.close());

  it("the fixture receipt's bytes read on paper as the customer should see them", () => {
    const out = path.join(tempDir("receipt"), "fixture.bin");
    execFileSync("node", [path.join(repoRoot, "scripts/print-fixture-receipt.mjs"), out, "48", "sw"], { cwd: repoRoot });
    const paper = readEscPos(new Uint8Array(fs.readFileSync(out)));
    const text = paper.lines.map((l) => l.text);
    expect(paper.cut).toBe(true);
    expect(paper.lines[0]).toMatchObject({ text: "Mama Njeri Shop", bold: true, center: true });
    expect(text).toContain("Ankara INV-AB0007");
    expect(text.find((t) => t.startsWith("Jumla"))).toMatch(/ KES 1,250$/);
    expect(text.every((t) => t.length <= 48)).toBe(true);
  });

  it("draws the receipt picture at 640 pixels wide and the height its lines need", async () => {
    const { context } = await launchChromium();
    try {
      const page = await context.newPage();
      const url = `${served.url}/printing/testing/image.html`;
      await page.goto(url);
      const result = await page.waitForFunction(() => (window as any).result, null, { timeout: within(30_000) });
      const r = (await result.jsonValue()) as { type: string; width: number; height: number; lines: number; gaps: number };
      expect(r.type).toBe("image/png");
      expect(r.width).toBe(640);
      expect(r.height).toBe(64 + 34 * r.lines + 16 * r.gaps);
    } finally {
      await context.close();
    }
  });
});
