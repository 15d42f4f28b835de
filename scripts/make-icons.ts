// Draws the installable app's icons, the site icon and the social-preview picture into
// web/public, with Debian's Chromium:
//   npx tsx scripts/make-icons.ts          (everything)
//   npx tsx scripts/make-icons.ts --og     (the social-preview picture only)
// The files are committed; run this again only when the artwork below changes.
import fs from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";

const out = path.join(path.dirname(new URL(import.meta.url).pathname), "../web/public");
const BLUE = "#1D4ED8";
const WHITE = "#FFFFFF";
const MANGO = "#FF9F1C";
const DARK = "#0d1426";

/** The shop front with its scalloped awning and the tick, on the 48 x 48 grid. */
function mark(stroke: number): string {
  const line = `fill="none" stroke="${WHITE}" stroke-width="${stroke}" stroke-linecap="round" stroke-linejoin="round"`;
  const scallops = "M9 19a3.75 3.75 0 0 0 7.5 0a3.75 3.75 0 0 0 7.5 0a3.75 3.75 0 0 0 7.5 0a3.75 3.75 0 0 0 7.5 0";
  return [
    `<path d="M12.5 11.5h23l3.5 7.5h-30z" ${line}/>`,
    `<path d="${scallops}" ${line}/>`,
    `<path d="M12 25v12h24v-12" ${line}/>`,
    `<path d="M18.5 30.5l4 4l8-8" fill="none" stroke="${MANGO}" stroke-width="${stroke + 0.4}" stroke-linecap="round" stroke-linejoin="round"/>`,
  ].join("");
}

function strokeFor(px: number): number {
  return px < 36 ? 4 : px < 56 ? 3.4 : 3;
}

type Kind = "app" | "app-full" | "admin" | "admin-full";

/**
 * `app`: the blue rounded square. `app-full`: the blue fills the square and the mark keeps to
 * the central safe zone (maskable icons, touch icons that the home screen rounds itself).
 * The admin console's: the same mark on the dark page colour inside a mango frame.
 */
function svg(kind: Kind, px: number): string {
  const s = strokeFor(px);
  const inner = (scale: number) => `<g transform="translate(24 24) scale(${scale}) translate(-24 -24)">${mark(s)}</g>`;
  let body: string;
  switch (kind) {
    case "app":
      body = `<rect x="0" y="0" width="48" height="48" rx="14" fill="${BLUE}"/>${inner(1)}`;
      break;
    case "app-full":
      body = `<rect x="0" y="0" width="48" height="48" fill="${BLUE}"/>${inner(0.78)}`;
      break;
    case "admin":
      body = `<rect x="1.5" y="1.5" width="45" height="45" rx="13" fill="${DARK}" stroke="${MANGO}" stroke-width="3"/>${inner(0.9)}`;
      break;
    case "admin-full":
      body = `<rect x="0" y="0" width="48" height="48" fill="${DARK}"/><rect x="6" y="6" width="36" height="36" rx="10" fill="none" stroke="${MANGO}" stroke-width="2.4"/>${inner(0.66)}`;
      break;
  }
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48" width="${px}" height="${px}">${body}</svg>`;
}

const pictures: Array<{ file: string; kind: Kind; px: number }> = [
  { file: "icons/icon-192.png", kind: "app", px: 192 },
  { file: "icons/icon-512.png", kind: "app", px: 512 },
  { file: "icons/icon-maskable-512.png", kind: "app-full", px: 512 },
  { file: "icons/apple-touch-icon.png", kind: "app-full", px: 180 },
  { file: "icons/admin-192.png", kind: "admin", px: 192 },
  { file: "icons/admin-512.png", kind: "admin", px: 512 },
  { file: "icons/admin-maskable-512.png", kind: "admin-full", px: 512 },
  { file: "icons/admin-apple-touch-icon.png", kind: "admin-full", px: 180 },
];
const FAVICON_SIZES = [16, 32, 48];

/** An .ico file holding PNG pictures (read by every browser in use). */
function ico(pngs: Array<{ px: number; data: Buffer }>): Buffer {
  const header = Buffer.alloc(6 + 16 * pngs.length);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(pngs.length, 4);
  let offset = header.length;
  pngs.forEach(({ px, data }, i) => {
    const at = 6 + 16 * i;
    header.writeUInt8(px >= 256 ? 0 : px, at);
    header.writeUInt8(px >= 256 ? 0 : px, at + 1);
    header.writeUInt16LE(1, at + 4); // colour planes
    header.writeUInt16LE(32, at + 6); // bits per pixel
    header.writeUInt32LE(data.length, at + 8);
    header.writeUInt32LE(offset, at + 12);
    offset += data.length;
  });
  return Buffer.concat([header, ...pngs.map((p) => p.data)]);
}

/** The social-preview picture, 1200 x 630: the mark, the name and what the app does. */
function socialPreview(): string {
  return `<html><body style="margin:0"><div id="og" style="width:1200px;height:630px;box-sizing:border-box;padding:96px 104px;background:${DARK};color:#eef2fb;font-family:sans-serif;display:flex;flex-direction:column;justify-content:center;gap:36px">
    <div style="display:flex;align-items:center;gap:28px;font-size:84px;font-weight:800">${svg("app", 132)}<span>Telli<span style="color:#6fa0ff">moro</span></span></div>
    <div style="font-size:50px;font-weight:700;line-height:1.2">Run your business from your phone.<br><span style="color:#6fa0ff">Whatever you sell.</span></div>
    <div style="font-size:30px;color:#aeb9d6">Sales, deni, stock and receipts. Works with no network.</div>
  </div></body></html>`;
}

async function main(): Promise<void> {
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium", args: ["--no-sandbox", "--disable-gpu"] });
  try {
    const page = await browser.newPage({ deviceScaleFactor: 1 });
    const draw = async (kind: Kind, px: number): Promise<Buffer> => {
      await page.setViewportSize({ width: px, height: px });
      await page.setContent(`<html><body style="margin:0;background:transparent">${svg(kind, px)}</body></html>`);
      return page.locator("svg").screenshot({ omitBackground: true, type: "png" });
    };
    fs.mkdirSync(path.join(out, "og"), { recursive: true });
    await page.setViewportSize({ width: 1200, height: 630 });
    await page.setContent(socialPreview());
    fs.writeFileSync(path.join(out, "og/tellimoro.png"), await page.locator("#og").screenshot({ type: "png" }));
    if (process.argv.includes("--og")) return;
    fs.mkdirSync(path.join(out, "icons"), { recursive: true });
    for (const p of pictures) fs.writeFileSync(path.join(out, p.file), await draw(p.kind, p.px));
    const small = [];
    for (const px of FAVICON_SIZES) small.push({ px, data: await draw("app", px) });
    fs.writeFileSync(path.join(out, "favicon.ico"), ico(small));
  } finally {
    await browser.close();
  }
}

await main();
