import { fileURLToPath } from "node:url";
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";

const root = fileURLToPath(new URL(".", import.meta.url));

export default defineConfig({
  root,
  base: "/",
  plugins: [react()],
  build: {
    outDir: fileURLToPath(new URL("../native-www", import.meta.url)),
    emptyOutDir: true,
    target: "es2020",
  },
  server: { host: "127.0.0.1", port: 5173, strictPort: false },
});
