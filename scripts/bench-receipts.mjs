#!/usr/bin/env node
// Renders 10,000 receipts of 30 lines to ESC/POS bytes and prints receipts per second beside
// the floor: the same texts concatenated into one byte buffer.
import { createServer } from "vite";

const server = await createServer({
  configFile: new URL("../web/vite.config.ts", import.meta.url).pathname,
  server: { middlewareMode: true, hmr: false },
  appType: "custom",
  logLevel: "error",
});
const { encodeEscPos } = await server.ssrLoadModule("/printing/escpos.ts");
await server.close();

const RECEIPTS = 10_000;
const receipts = Array.from({ length: RECEIPTS }, (_, r) =>
  Array.from({ length: 30 }, (_, i) =>
    i % 3 === 0
      ? { left: `Item ${r}-${i} Unga wa ngano 2kg`, gapBefore: i === 0 }
      : i % 3 === 1
        ? { left: `  ${i} pkt x 100`, right: `${i * 100}` }
        : { left: "Total", right: "KES 1,250", bold: true },
  ),
);

function floor() {
  const enc = new TextEncoder();
  let bytes = 0;
  for (const lines of receipts) {
    const parts = lines.map((l) => enc.encode(`${l.left}${l.right ?? ""}\n`));
    const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
    let at = 0;
    for (const p of parts) {
      out.set(p, at);
      at += p.length;
    }
    bytes += out.length;
  }
  return bytes;
}

function render() {
  let bytes = 0;
  for (const lines of receipts) bytes += encodeEscPos(lines, 32).length;
  return bytes;
}

function time(fn) {
  fn(); // warm up
  const runs = [];
  for (let i = 0; i < 5; i++) {
    const t = performance.now();
    fn();
    runs.push(performance.now() - t);
  }
  runs.sort((a, b) => a - b);
  return runs[2];
}

const tFloor = time(floor);
const tRender = time(render);
const rate = (ms) => Math.round((RECEIPTS / ms) * 1000);
console.log(`floor (concatenate texts): ${rate(tFloor)} receipts/s (${tFloor.toFixed(1)} ms)`);
console.log(`encodeEscPos, 32 columns:  ${rate(tRender)} receipts/s (${tRender.toFixed(1)} ms)`);
console.log(`ratio: ${(tRender / tFloor).toFixed(2)}x the floor (target: at most 4x)`);
