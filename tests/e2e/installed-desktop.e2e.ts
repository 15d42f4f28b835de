// Inside the desktop program the interface counts as an installed app: the landing page at "/"
// (where the error page's "Go home" leads) gives way to the application at /app. A script in
// the window's bundle opens "/" and reports where the page ends up.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import type { AddressInfo } from "node:net";
import { afterAll, expect, it } from "vitest";
import { installDriverBundle } from "./lib/driver-bundle";
import { startDesktop, type DesktopRun } from "./lib/desktop";
import { tempDir, wwwDir } from "./lib/paths";
import { within } from "../../scripts/lib/patience";

const cleanups: Array<() => Promise<unknown> | unknown> = [];
afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

// First page (/app): go to "/" with a full load. Second page: report the path once the router
// has settled on it.
const DRIVER = String.raw`
(async () => {
  const port = (await (await fetch("/driver-port.json")).json()).port;
  if (!sessionStorage.getItem("went-home")) {
    sessionStorage.setItem("went-home", "1");
    location.href = "/";
    return;
  }
  const end = Date.now() + ${within(10000)};
  while (location.pathname !== "/app" && Date.now() < end) await new Promise((r) => setTimeout(r, 100));
  await new Promise((r) => setTimeout(r, 500));
  await fetch("http://127.0.0.1:" + port + "/at", { method: "POST", body: location.pathname });
})();
`;

it("opening / in the window ends at /app", async () => {
  const home = tempDir("home");
  cleanups.push(() => fs.rmSync(home, { recursive: true, force: true }));
  const bundle = installDriverBundle(home, "home-check", wwwDir, DRIVER);

  let reported: (path: string) => void = () => {};
  const where = new Promise<string>((r) => (reported = r));
  const listener = http.createServer((req, res) => {
    let body = "";
    req.on("data", (d) => (body += d));
    req.on("end", () => {
      res.writeHead(200, { "access-control-allow-origin": "*", "content-type": "text/plain" });
      res.end("ok");
      reported(body);
    });
  });
  await new Promise<void>((r) => listener.listen(0, "127.0.0.1", r));
  cleanups.push(() => new Promise((r) => listener.close(r)));
  fs.writeFileSync(path.join(bundle, "driver-port.json"), JSON.stringify({ port: (listener.address() as AddressInfo).port }));

  const run: DesktopRun = startDesktop({ home, smoke: false });
  cleanups.push(() => run.stop());
  const answer = await Promise.race([where, run.exited.then(() => "exited"), new Promise<string>((r) => setTimeout(() => r("no answer"), 60_000))]);
  expect(answer, run.stderr()).toBe("/app");
});
