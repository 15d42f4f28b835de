// The run's built interface with its test pages and modules (see backend-interface.ts), served on
// a loopback port for one test file, pointed at its backend or at none.
import fs from "node:fs";
import { interfaceForBackend, NO_BACKEND, TEST_MODULES } from "./backend-interface";
import { tempDir } from "./paths";
import { serveBuiltInterface } from "./static-server";

export interface ServedInterface {
  /** The origin, e.g. http://127.0.0.1:41234. */
  url: string;
  /** The data harness page, which puts the data layer on `window.tellimoroData`. */
  harnessUrl: string;
  close(): Promise<void>;
}

/** Where a page imports a test module: `await import(modulePath("data/db"))`. */
export function modulePath(name: keyof typeof TEST_MODULES): string {
  return `/__modules/${name}.js`;
}

/**
 * `backend` is asked for once the origin is known (a backend must allow it); without one the
 * interface talks to a backend that is never there.
 */
export async function servedInterface(
  opts: { backend?: (origin: string) => Promise<{ url: string; anonKey: string }>; rewrite?: (pathname: string) => string | null } = {},
): Promise<ServedInterface> {
  const www = tempDir("served-www");
  const server = await serveBuiltInterface(www, opts.rewrite);
  try {
    await interfaceForBackend(www, opts.backend ? await opts.backend(server.url) : NO_BACKEND);
  } catch (e) {
    await server.close();
    throw e;
  }
  return {
    url: server.url,
    harnessUrl: `${server.url}/data/testing/harness.html`,
    close: async () => {
      await server.close();
      fs.rmSync(www, { recursive: true, force: true });
    },
  };
}
