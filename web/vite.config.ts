import { fileURLToPath } from "node:url";
import { defineConfig, type Plugin } from "vite";
import react from "@vitejs/plugin-react";
import { bundleInfoFrom, type BundleInfo } from "./native/bundle-info";

const root = fileURLToPath(new URL(".", import.meta.url));

/** bundle.json at the bundle's root, from the same build values the page is built with. */
function bundleJson(): Plugin {
  let info: BundleInfo;
  return {
    name: "tellimoro-bundle-json",
    configResolved(config) {
      info = bundleInfoFrom(config.env);
    },
    configureServer(server) {
      server.middlewares.use("/bundle.json", (_req, res) => {
        res.setHeader("Content-Type", "application/json");
        res.setHeader("Cache-Control", "no-cache");
        res.end(JSON.stringify(info));
      });
    },
    generateBundle() {
      this.emitFile({ type: "asset", fileName: "bundle.json", source: JSON.stringify(info) });
    },
  };
}

export default defineConfig({
  root,
  base: "/",
  plugins: [react(), bundleJson()],
  build: {
    outDir: fileURLToPath(new URL("../native-www", import.meta.url)),
    emptyOutDir: true,
    target: "es2020",
  },
  server: { host: "127.0.0.1", port: 5173, strictPort: false },
});
