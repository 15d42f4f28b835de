import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";
import SlowestFiles from "../scripts/lib/slowest-files";
import react from "@vitejs/plugin-react";
import { inlineDictionaries } from "./lib/i18n/testing/inline-dictionaries";

export default defineConfig({
  root: fileURLToPath(new URL(".", import.meta.url)),
  plugins: [inlineDictionaries(), react()],
  test: {
    reporters: ["default", new SlowestFiles("unit")],
    include: ["**/*.test.{ts,tsx}"],
    exclude: ["**/node_modules/**", "**/*.e2e.ts"],
    environment: "node",
    setupFiles: ["./test-setup.ts"],
    passWithNoTests: true,
  },
});
