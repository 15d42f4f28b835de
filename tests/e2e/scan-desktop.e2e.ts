// The camera's fallback reader in the desktop window (WebKitGTK), which has no barcode detector
// of its own: the interface's ZXing reader comes from the bundle, its WebAssembly file served by
// the program's scheme handler as application/wasm, and it reads pictures of the seven formats.
import { afterAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import path from "node:path";
import bwipjs from "bwip-js/node";
import { startDesktop, type DesktopRun } from "./lib/desktop";
import { installDriverBundle } from "./lib/driver-bundle";
import { tempDir, wwwDir } from "./lib/paths";
import { within } from "../../scripts/lib/patience";

const runs: DesktopRun[] = [];
afterAll(async () => {
  await Promise.all(runs.map((r) => r.stop()));
});

const CODES: [format: string, symbology: string, text: string][] = [
  ["ean_13", "ean13", "5901234123457"],
  ["ean_8", "ean8", "96385074"],
  ["upc_a", "upca", "036000291452"],
  ["upc_e", "upce", "01234565"],
  ["code_39", "code39", "TELLI-39"],
  ["code_128", "code128", "Tellimoro-128"],
  ["qr_code", "qrcode", "TELLIMORO QR 42"],
];

const DRIVER = String.raw`
(async () => {
  const say = (label, value) => console.log("REPORT " + label + " " + JSON.stringify(value));
  try {
    const { chunk, pictures } = await (await fetch("/scan-fixture.json")).json();
    const reader = await import(chunk);
    const wasm = await fetch(reader.ZXING_WASM_URL);
    const detector = await reader.zxingDetector(["ean_13", "ean_8", "upc_a", "upc_e", "code_128", "code_39", "qr_code"]);
    const read = {};
    for (const [format, file] of Object.entries(pictures)) {
      const picture = new Image();
      picture.src = file;
      await picture.decode();
      const canvas = document.createElement("canvas");
      canvas.width = picture.naturalWidth;
      canvas.height = picture.naturalHeight;
      canvas.getContext("2d").drawImage(picture, 0, 0);
      read[format] = (await detector.detect(canvas)).map((b) => b.rawValue);
    }
    say("scan", { wasm: reader.ZXING_WASM_URL, type: wasm.headers.get("content-type"), read });
  } catch (e) {
    say("scan", { error: String((e && e.stack) || e) });
  }
})();
`;

async function report(run: DesktopRun, label: string, timeoutMs = 120_000): Promise<unknown> {
  const deadline = Date.now() + within(timeoutMs);
  const pattern = new RegExp(`REPORT ${label} (.*)$`, "m");
  for (;;) {
    const m = pattern.exec(run.stderr());
    if (m) return JSON.parse(m[1]);
    if (Date.now() > deadline) throw new Error(`no report ${label}; stderr:\n${run.stderr().slice(-4000)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

describe("the camera's reader in the desktop window", () => {
  it("loads its WebAssembly file from the bundle and reads all seven formats", async () => {
    const home = tempDir("home");
    const bundle = installDriverBundle(home, "scan-check", wwwDir, DRIVER);
    const chunk = fs.readdirSync(path.join(bundle, "assets")).find((f) => /^zxing-detector-.*\.js$/.test(f));
    expect(chunk).toBeDefined();
    const pictures: Record<string, string> = {};
    for (const [format, bcid, text] of CODES) {
      const png = await bwipjs.toBuffer({ bcid, text, scale: bcid === "qrcode" ? 6 : 3, height: 20, paddingwidth: 20, paddingheight: 20, backgroundcolor: "FFFFFF" });
      fs.writeFileSync(path.join(bundle, `scan-${format}.png`), png);
      pictures[format] = `/scan-${format}.png`;
    }
    fs.writeFileSync(path.join(bundle, "scan-fixture.json"), JSON.stringify({ chunk: `/assets/${chunk}`, pictures }));

    const run = startDesktop({ home, smoke: false, env: { TELLIMORO_DEBUG_CONSOLE: "1" } });
    runs.push(run);
    const got = (await report(run, "scan")) as { error?: string; wasm: string; type: string; read: Record<string, string[]> };
    expect(got.error).toBeUndefined();
    expect(got.wasm).toMatch(/^\/assets\/zxing_reader-.*\.wasm$/);
    expect(got.type).toBe("application/wasm");
    expect(got.read).toEqual(Object.fromEntries(CODES.map(([format, , text]) => [format, [text]])));
  });
});
