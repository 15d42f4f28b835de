// `make backend` / `make backend-stop`: the developer's backend in .var/backend.
//   tsx backend/cli.ts start   cluster (made when missing), migrations, gateway in the background
//   tsx backend/cli.ts stop
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startCluster, stopCluster } from "./cluster/cluster";
import { migrate } from "./cluster/migrate";
import { DEFAULT_CORS_ORIGINS, newJwtSecret, newPublishableKey, newSecretKey, type GatewaySettings } from "./gateway/settings";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const home = path.join(repo, ".var", "backend");
const keysFile = path.join(home, "settings.json");
const runFile = path.join(home, "gateway.json");
const pidFile = path.join(home, "gateway.pid");
const logFile = path.join(home, "gateway.log");

function alive(pid: number): boolean {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

function gatewayPid(): number | null {
  if (!fs.existsSync(pidFile)) return null;
  const pid = Number(fs.readFileSync(pidFile, "utf8"));
  return pid && alive(pid) ? pid : null;
}

function writePrivate(file: string, value: unknown): void {
  fs.writeFileSync(file + ".new", JSON.stringify(value, null, 2) + "\n", { mode: 0o600 });
  fs.renameSync(file + ".new", file);
}

/** Keys are made once and kept, so that a built interface keeps working across restarts. */
function keys(): { publishableKey: string; secretKey: string; jwtSecret: string } {
  const stored = fs.existsSync(keysFile) ? JSON.parse(fs.readFileSync(keysFile, "utf8")) : {};
  const k = {
    publishableKey: process.env.TELLIMORO_PUBLISHABLE_KEY ?? stored.publishableKey ?? newPublishableKey(),
    secretKey: process.env.TELLIMORO_SECRET_KEY ?? stored.secretKey ?? newSecretKey(),
    jwtSecret: process.env.TELLIMORO_JWT_SECRET ?? stored.jwtSecret ?? newJwtSecret(),
  };
  writePrivate(keysFile, k);
  return k;
}

async function waitForHealth(url: string, key: string): Promise<boolean> {
  for (let i = 0; i < 100; i++) {
    try {
      const r = await fetch(`${url}/auth/v1/health`, { headers: { apikey: key } });
      if (r.ok) return true;
    } catch {
      // not up yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  return false;
}

async function start(): Promise<void> {
  fs.mkdirSync(home, { recursive: true });
  const port = Number(process.env.TELLIMORO_BACKEND_PORT ?? 54321);
  const url = `http://127.0.0.1:${port}`;
  const k = keys();
  const cluster = await startCluster({ dir: path.join(home, "pg") });
  const conn = cluster.connection();
  await migrate(conn);
  const settings: GatewaySettings & { listenPort: number } = {
    publicUrl: url,
    listenPort: port,
    ...k,
    jwtExpiry: 3600,
    confirmEmail: process.env.TELLIMORO_CONFIRM_EMAIL === "1",
    corsOrigins: [...DEFAULT_CORS_ORIGINS, ...(process.env.TELLIMORO_CORS_ORIGINS ?? "").split(",").filter(Boolean)],
    redirectAllowList: (process.env.TELLIMORO_REDIRECT_URLS ?? "").split(",").filter(Boolean),
    siteUrl: process.env.TELLIMORO_SITE_URL ?? "http://localhost:5173",
    outboxDir: path.join(home, "outbox"),
    storageDir: path.join(home, "storage"),
    functionsDir: path.join(repo, "backend", "functions"),
    functionEnv: Object.fromEntries(
      Object.entries(process.env)
        .filter(([k, v]) => k.startsWith("TELLIMORO_FUNCTION_") && v !== undefined)
        .map(([k, v]) => [k.slice("TELLIMORO_FUNCTION_".length), v as string]),
    ),
    db: { host: conn.host, port: conn.port, database: conn.database },
  };
  let existing = gatewayPid();
  if (existing && fs.existsSync(runFile) && fs.readFileSync(runFile, "utf8") !== JSON.stringify(settings, null, 2) + "\n") {
    // Asked for other keys or settings than the running gateway has: start it afresh.
    await stopGateway(existing);
    existing = null;
  }
  if (existing) {
    // New migrations may have changed the schema.
    process.kill(existing, "SIGHUP");
    console.log(`The backend is already running at ${url} (gateway pid ${existing}).`);
  } else {
    fs.mkdirSync(settings.outboxDir, { recursive: true });
    for (const bucket of ["app-bundles", "help"]) fs.mkdirSync(path.join(settings.storageDir, bucket), { recursive: true });
    writePrivate(runFile, settings);
    const log = fs.openSync(logFile, "a");
    const child = spawn(process.execPath, ["--import", "tsx", path.join(repo, "backend", "gateway", "main.ts"), runFile], {
      cwd: repo,
      detached: true,
      stdio: ["ignore", log, log],
    });
    child.unref();
    fs.writeFileSync(pidFile, String(child.pid));
    if (!(await waitForHealth(url, k.publishableKey)) || !alive(child.pid!)) {
      console.error(`The gateway did not start; see ${path.relative(repo, logFile)}`);
      process.exit(1);
    }
  }
  console.log(`Backend: ${url}`);
  console.log(`  publishable key: ${k.publishableKey}`);
  console.log(`  secret key and JWT secret: ${path.relative(repo, keysFile)}`);
  console.log(`  e-mails: ${path.relative(repo, path.join(home, "outbox"))}/   public files: ${path.relative(repo, path.join(home, "storage"))}/<bucket>/`);
  console.log(`  database: psql -h ${cluster.socketDir} -p ${cluster.port} -U postgres`);
}

async function stopGateway(pid: number): Promise<void> {
  process.kill(pid, "SIGTERM");
  for (let i = 0; i < 50 && alive(pid); i++) await new Promise((r) => setTimeout(r, 100));
  fs.rmSync(pidFile, { force: true });
}

async function stop(): Promise<void> {
  const pid = gatewayPid();
  if (pid) await stopGateway(pid);
  fs.rmSync(pidFile, { force: true });
  await stopCluster(path.join(home, "pg"));
  console.log("Backend stopped.");
}

const cmd = process.argv[2];
if (cmd === "start") await start();
else if (cmd === "stop") await stop();
else {
  console.error("usage: cli.ts start|stop");
  process.exit(2);
}
