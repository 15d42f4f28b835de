import { fileURLToPath } from "node:url";
import { createServer, type ViteDevServer } from "vite";

const config = fileURLToPath(new URL("../../vite.config.ts", import.meta.url));

/** The interface's dev server on a free loopback port, and the address of the data harness. */
export async function startHarnessServer(): Promise<{ server: ViteDevServer; harnessUrl: string; close: () => Promise<void> }> {
  const server = await createServer({
    configFile: config,
    logLevel: "error",
    server: { host: "127.0.0.1", port: 0, strictPort: false, hmr: false },
  });
  await server.listen();
  const address = server.httpServer?.address();
  if (!address || typeof address === "string") throw new Error("dev server has no port");
  return {
    server,
    harnessUrl: `http://127.0.0.1:${address.port}/data/testing/harness.html`,
    close: () => server.close(),
  };
}
