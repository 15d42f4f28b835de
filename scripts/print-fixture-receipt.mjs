#!/usr/bin/env node
// Writes the ESC/POS bytes of the fixture receipt to a file:
//   node scripts/print-fixture-receipt.mjs OUT.bin [width=32] [language=en]
// The modules are loaded through Vite, as the interface is built.
import fs from "node:fs";
import { createServer } from "vite";

const [out, width = "32", language = "en"] = process.argv.slice(2);
if (!out) {
  console.error("usage: print-fixture-receipt.mjs OUT.bin [width] [language]");
  process.exit(2);
}
const server = await createServer({
  configFile: new URL("../web/vite.config.ts", import.meta.url).pathname,
  server: { middlewareMode: true, hmr: false },
  appType: "custom",
  logLevel: "error",
});
try {
  const { fixtureReceiptData } = await server.ssrLoadModule("/printing/testing/fixture.ts");
  const { buildReceiptLines } = await server.ssrLoadModule("/printing/receipt-lines.ts");
  const { encodeEscPos } = await server.ssrLoadModule("/printing/escpos.ts");
  const { translate, loadDictionary } = await server.ssrLoadModule("/lib/i18n/index.ts");
  // Only English is there from the start; the receipt's own language is fetched as a page would.
  await loadDictionary(language);
  const lines = buildReceiptLines(fixtureReceiptData(), (k, v) => translate(language, k, v), language);
  fs.writeFileSync(out, encodeEscPos(lines, Number(width)));
  console.log(`${out}: ${fs.statSync(out).size} bytes`);
} finally {
  await server.close();
}
