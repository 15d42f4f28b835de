// A cupsd of the test's own: configuration, spool and state in a temporary folder, listening only
// on a Unix socket there, with raw queues in front of capture listeners on loopback.
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import { tempDir } from "./paths";
import { within } from "../../../scripts/lib/patience";

export interface CaptureListener {
  port: number;
  /** One entry per connection, in the order they closed. */
  jobs: Buffer[];
  waitForJobs: (n: number, timeoutMs?: number) => Promise<Buffer[]>;
  close: () => Promise<void>;
}

export async function captureListener(): Promise<CaptureListener> {
  const jobs: Buffer[] = [];
  const server = net.createServer((socket) => {
    const parts: Buffer[] = [];
    socket.on("data", (d) => parts.push(d));
    socket.on("end", () => {
      jobs.push(Buffer.concat(parts));
      socket.end();
    });
    socket.on("error", () => {});
  });
  await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
  const port = (server.address() as net.AddressInfo).port;
  return {
    port,
    jobs,
    async waitForJobs(n, timeoutMs = 30_000) {
      const deadline = Date.now() + within(timeoutMs);
      while (jobs.length < n) {
        if (Date.now() > deadline) throw new Error(`expected ${n} print jobs, got ${jobs.length}`);
        await new Promise((r) => setTimeout(r, 100));
      }
      return jobs;
    },
    close: () => new Promise((r) => server.close(() => r())),
  };
}

export interface PrivateCups {
  socket: string;
  /** Environment for a program that should print through this cupsd only. */
  env: Record<string, string>;
  addRawQueue: (name: string, port: number) => void;
  stop: () => Promise<void>;
}

export const cupsAvailable = () => fs.existsSync("/usr/sbin/cupsd") && fs.existsSync("/usr/lib/cups/backend/socket");

export async function startPrivateCups(): Promise<PrivateCups> {
  const root = tempDir("cups");
  // cupsd runs its backends as another user when started as root; they must reach the folder.
  fs.chmodSync(root, 0o755);
  for (const d of ["spool", "tmp", "cache", "state", "log", "client", "home/.cups"]) fs.mkdirSync(path.join(root, d), { recursive: true });
  const socket = path.join(root, "cups.sock");
  fs.writeFileSync(
    path.join(root, "cupsd.conf"),
    [
      `Listen ${socket}`,
      "LogLevel warn",
      "WebInterface No",
      "Browsing No",
      "BrowseLocalProtocols none",
      "DefaultAuthType None",
      "<Location />",
      "  Order allow,deny",
      "  Allow all",
      "</Location>",
      "<Policy default>",
      "  JobPrivateAccess all",
      "  JobPrivateValues none",
      "  <Limit All>",
      "    Order deny,allow",
      "  </Limit>",
      "</Policy>",
      "",
    ].join("\n"),
  );
  fs.writeFileSync(
    path.join(root, "cups-files.conf"),
    [
      `ServerRoot ${root}`,
      `RequestRoot ${path.join(root, "spool")}`,
      `TempDir ${path.join(root, "tmp")}`,
      `CacheDir ${path.join(root, "cache")}`,
      `StateDir ${path.join(root, "state")}`,
      `ErrorLog ${path.join(root, "log/error_log")}`,
      `AccessLog ${path.join(root, "log/access_log")}`,
      `PageLog ${path.join(root, "log/page_log")}`,
      "ServerBin /usr/lib/cups",
      "DataDir /usr/share/cups",
      "",
    ].join("\n"),
  );
  const env = { CUPS_SERVER: socket, CUPS_SERVERROOT: path.join(root, "client") };
  const child: ChildProcess = spawn("/usr/sbin/cupsd", ["-f", "-c", path.join(root, "cupsd.conf"), "-s", path.join(root, "cups-files.conf")], {
    stdio: "ignore",
  });
  const deadline = Date.now() + within(10_000);
  while (!fs.existsSync(socket)) {
    if (Date.now() > deadline || child.exitCode !== null) throw new Error("the private cupsd did not start");
    await new Promise((r) => setTimeout(r, 50));
  }
  return {
    socket,
    env,
    addRawQueue(name, port) {
      execFileSync("lpadmin", ["-h", socket, "-p", name, "-E", "-v", `socket://127.0.0.1:${port}`, "-m", "raw"], { stdio: "ignore" });
    },
    async stop() {
      child.kill("SIGTERM");
      await new Promise((r) => (child.exitCode !== null ? r(null) : child.on("exit", r)));
      fs.rmSync(root, { recursive: true, force: true });
    },
  };
}
