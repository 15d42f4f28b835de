// A throwaway or project-local PostgreSQL cluster, run by an unprivileged system user.
// PostgreSQL refuses to run as root, and CI and developers run as root, so the server
// process is started through `runuser` as a system user that owns the cluster folder.
import { execFile, execFileSync } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";

const run = promisify(execFile);

export const PG_BIN = process.env.TELLIMORO_PG_BIN ?? "/usr/lib/postgresql/15/bin";

export interface ClusterOptions {
  /** Folder that holds the data directory, the socket and the log. Created when missing. */
  dir: string;
  /** TCP port on 127.0.0.1; 0 picks a free one. */
  port?: number;
  /** Turn fsync off: only for throwaway test clusters. */
  fast?: boolean;
  retries?: number;
}

export interface Cluster {
  dir: string;
  dataDir: string;
  socketDir: string;
  port: number;
  /** Connection settings for the `pg` driver as the cluster's superuser, over the private socket. */
  connection(user?: string): { host: string; port: number; user: string; database: string };
  /** Stops the server; "immediate" skips the checkpoint, for a cluster that is thrown away. */
  stop(mode?: "fast" | "immediate"): Promise<void>;
}

/** The system user that runs the server: the one Debian's package made, else nobody. */
export function serverUser(): { name: string; uid: number; gid: number } {
  const passwd = fs.readFileSync("/etc/passwd", "utf8").split("\n");
  for (const name of [process.env.TELLIMORO_PG_USER, "postgres", "nobody"]) {
    if (!name) continue;
    const line = passwd.find((l) => l.startsWith(name + ":"));
    if (line) {
      const f = line.split(":");
      return { name, uid: Number(f[2]), gid: Number(f[3]) };
    }
  }
  throw new Error("no unprivileged system user to run PostgreSQL (postgres or nobody)");
}

export async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const srv = net.createServer();
    srv.once("error", reject);
    srv.listen(0, "127.0.0.1", () => {
      const port = (srv.address() as net.AddressInfo).port;
      srv.close(() => resolve(port));
    });
  });
}

function portIsFree(port: number): Promise<boolean> {
  return new Promise((resolve) => {
    const srv = net.createServer();
    srv.once("error", () => resolve(false));
    srv.listen(port, "127.0.0.1", () => srv.close(() => resolve(true)));
  });
}

async function asServerUser(cmd: string, args: string[], user: string): Promise<{ stdout: string; stderr: string }> {
  if (process.getuid && process.getuid() === 0) {
    return run("runuser", ["-u", user, "--", cmd, ...args], { maxBuffer: 16 << 20 });
  }
  return run(cmd, args, { maxBuffer: 16 << 20 });
}

function chownTree(p: string, uid: number, gid: number): void {
  if (!(process.getuid && process.getuid() === 0)) return;
  fs.chownSync(p, uid, gid);
}

/** Makes sure every folder above `dir` can be entered by the server user. */
function checkReachable(dir: string, user: string): void {
  let cur = path.dirname(path.resolve(dir));
  while (true) {
    const st = fs.statSync(cur);
    if ((st.mode & 0o001) === 0) {
      throw new Error(`${cur} cannot be entered by the user ${user}; choose a cluster folder elsewhere`);
    }
    const up = path.dirname(cur);
    if (up === cur) break;
    cur = up;
  }
}

function isRunning(dataDir: string): number | null {
  const pidFile = path.join(dataDir, "postmaster.pid");
  if (!fs.existsSync(pidFile)) return null;
  const pid = Number(fs.readFileSync(pidFile, "utf8").split("\n")[0]);
  if (!pid) return null;
  try {
    process.kill(pid, 0);
    return pid;
  } catch {
    return null;
  }
}

/** Creates the cluster when missing and starts it (or finds it running). */
export async function startCluster(opts: ClusterOptions): Promise<Cluster> {
  const user = serverUser();
  const dir = path.resolve(opts.dir);
  fs.mkdirSync(dir, { recursive: true });
  checkReachable(dir, user.name);
  chownTree(dir, user.uid, user.gid);
  fs.chmodSync(dir, 0o700);
  const dataDir = path.join(dir, "data");
  const socketDir = path.join(dir, "run");
  fs.mkdirSync(socketDir, { recursive: true, mode: 0o700 });
  chownTree(socketDir, user.uid, user.gid);

  if (!fs.existsSync(path.join(dataDir, "PG_VERSION"))) {
    await asServerUser(
      path.join(PG_BIN, "initdb"),
      ["-D", dataDir, "-U", "postgres", "--auth-local=trust", "--auth-host=scram-sha-256", "-E", "UTF8", "--locale=C.UTF-8", "--no-instructions"],
      user.name,
    );
  }

  const confFile = path.join(dataDir, "postgresql.auto.conf");
  let port = opts.port ?? 0;
  const running = isRunning(dataDir);
  if (running) {
    const m = /^port = '?(\d+)'?$/m.exec(fs.readFileSync(confFile, "utf8"));
    port = m ? Number(m[1]) : port;
  } else {
    // A cluster that ran before keeps its port when it is still free.
    if (!port && fs.existsSync(confFile)) {
      const m = /^port = '?(\d+)'?$/m.exec(fs.readFileSync(confFile, "utf8"));
      if (m && (await portIsFree(Number(m[1])))) port = Number(m[1]);
    }
    if (!port) port = await freePort();
    // The settings live in the cluster's own auto.conf so that a restart keeps them.
    const settings = [
      `listen_addresses = '127.0.0.1'`,
      `port = ${port}`,
      `unix_socket_directories = '${socketDir.replace(/'/g, "''")}'`,
      `unix_socket_permissions = 0700`,
      `max_connections = 60`,
      `shared_buffers = '64MB'`,
      `logging_collector = off`,
      `fsync = ${opts.fast ? "off" : "on"}`,
      `synchronous_commit = ${opts.fast ? "off" : "on"}`,
      `full_page_writes = ${opts.fast ? "off" : "on"}`,
    ];
    const logFile = path.join(dir, "postgres.log");
    fs.writeFileSync(confFile, settings.join("\n") + "\n");
    chownTree(confFile, user.uid, user.gid);
    if (!fs.existsSync(logFile)) fs.writeFileSync(logFile, "");
    chownTree(logFile, user.uid, user.gid);
    try {
      await asServerUser(path.join(PG_BIN, "pg_ctl"), ["-D", dataDir, "-l", logFile, "-w", "-t", "60", "-s", "start"], user.name);
    } catch (e) {
      // A free port picked here can be taken by someone else before the server binds it.
      if (!opts.port && (opts.retries ?? 3) > 0 && /could not bind|Address already in use/.test(fs.readFileSync(logFile, "utf8"))) {
        return startCluster({ ...opts, retries: (opts.retries ?? 3) - 1 });
      }
      throw new Error(`PostgreSQL did not start: ${(e as Error).message}\n${fs.readFileSync(logFile, "utf8").slice(-2000)}`);
    }
  }

  const cluster: Cluster = {
    dir,
    dataDir,
    socketDir,
    port,
    connection: (u = "postgres") => ({ host: socketDir, port, user: u, database: "postgres" }),
    stop: async (mode = "fast") => {
      if (!isRunning(dataDir)) return;
      await asServerUser(path.join(PG_BIN, "pg_ctl"), ["-D", dataDir, "-m", mode, "-w", "-t", "60", "-s", "stop"], user.name);
    },
  };
  return cluster;
}

/** Stops a cluster at once, synchronously: for a test process that is exiting. */
export function stopClusterNow(dataDir: string): void {
  if (!isRunning(dataDir)) return;
  const user = serverUser();
  const args = ["-D", dataDir, "-m", "immediate", "-w", "-t", "20", "-s", "stop"];
  try {
    if (process.getuid && process.getuid() === 0) execFileSync("runuser", ["-u", user.name, "--", path.join(PG_BIN, "pg_ctl"), ...args]);
    else execFileSync(path.join(PG_BIN, "pg_ctl"), args);
  } catch {
    // nothing more can be done while exiting
  }
}

/** Stops a cluster made earlier in `dir`, if it runs. */
export async function stopCluster(dir: string): Promise<void> {
  const dataDir = path.join(path.resolve(dir), "data");
  if (!isRunning(dataDir)) return;
  const user = serverUser();
  await asServerUser(path.join(PG_BIN, "pg_ctl"), ["-D", dataDir, "-m", "fast", "-w", "-t", "60", "-s", "stop"], user.name);
}

/** A fresh folder for a throwaway cluster, reachable by the server user. */
export function tempClusterDir(prefix = "tellimoro-pg-"): string {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}
