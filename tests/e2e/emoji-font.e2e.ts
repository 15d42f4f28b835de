// Country flags (the country picker, the language screen) are emoji: they draw in colour only
// when the machine has a colour emoji font. Chromium and the desktop window both find fonts
// through fontconfig.
import { execFileSync } from "node:child_process";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Browser } from "playwright-core";
import { launchBrowser } from "./lib/chromium";

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(async () => {
  await browser?.close();
});

describe("colour emoji", () => {
  it("fontconfig offers a colour emoji font", () => {
    expect(execFileSync("fc-match", ["-f", "%{color}", "emoji"], { encoding: "utf8" })).toBe("True");
  });

  it("a Kenyan flag draws in its red and green, not as an empty box", async () => {
    const page = await browser.newPage();
    try {
      const counts = await page.evaluate(() => {
        const canvas = document.createElement("canvas");
        canvas.width = canvas.height = 96;
        const ctx = canvas.getContext("2d")!;
        ctx.fillStyle = "#ffffff";
        ctx.fillRect(0, 0, 96, 96);
        ctx.font = "72px sans-serif";
        ctx.textBaseline = "top";
        ctx.fillText("\u{1F1F0}\u{1F1EA}", 4, 4);
        const px = ctx.getImageData(0, 0, 96, 96).data;
        let red = 0;
        let green = 0;
        for (let i = 0; i < px.length; i += 4) {
          const [r, g, b] = [px[i], px[i + 1], px[i + 2]];
          if (r > 150 && g < 90 && b < 90) red++;
          if (g > 80 && r < 60 && b < 90) green++;
        }
        return { red, green };
      });
      expect(counts.red).toBeGreaterThan(50);
      expect(counts.green).toBeGreaterThan(50);
    } finally {
      await page.close();
    }
  });
});
