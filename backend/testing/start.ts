// A complete local backend for a test suite: a throwaway PostgreSQL cluster on a free port,
// the migrations, and the gateway on a free loopback port. `stop()` ends all of it and
// removes the folders.
import { execFile } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import pg from "pg";
import { startCluster, stopClusterNow, tempClusterDir, type Cluster } from "../cluster/cluster";
import { migrate } from "../cluster/migrate";
import { readMails, type StoredMail } from "../gateway/auth/mail";
import { startGateway } from "../gateway/server";
import type { SignInLimits } from "../gateway/auth/limits";
import { DEFAULT_CORS_ORIGINS, newJwtSecret, newPublishableKey, newSecretKey, type GatewaySettings } from "../gateway/settings";

const backendDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");

export interface StartOptions {
  /** Sign-ups and e-mail changes wait for the e-mailed link (default false: confirmed at once). */
  confirmEmail?: boolean;
  /** Server functions folder (default backend/functions). */
  functionsDir?: string;
  /** Values handed to server functions (provider addresses and the like). */
  functionEnv?: Record<string, string>;
  /** Access token lifetime in seconds (default 3600). */
  jwtExpiry?: number;
  /** Extra CORS origins and e-mail return addresses. */
  corsOrigins?: string[];
  siteUrl?: string;
  /** Password sign-in tries per e-mail and per address (default: the gateway's). */
  signInLimits?: SignInLimits;
}

export interface Backend {
  /** The gateway's base address: give it to createClient as the project URL. */
  url: string;
  /** The publishable key (runs as anon). */
  anonKey: string;
  /** The secret key (runs as service_role, past row-level security). */
  serviceRoleKey: string;
  jwtSecret: string;
  outboxDir: string;
  storageDir: string;
  /** PostgreSQL connection settings of the cluster's superuser, over its private socket. */
  database: pg.ClientConfig;
  /** Runs SQL as the superuser, for seeding and checks. */
  sql<R extends pg.QueryResultRow = Record<string, unknown>>(query: string, params?: unknown[]): Promise<R[]>;
  /** The e-mails written so far, oldest first. */
  mails(): StoredMail[];
  stop(): Promise<void>;
}

/** Where a suite keeps its migrated template cluster (see makeTemplateCluster). */
const TEMPLATE_ENV = "TELLIMORO_PG_TEMPLATE";

/**
 * Makes a stopped, migrated cluster in `dir` and has every later startBackend of this process and
 * of the processes it starts copy it: copying a data folder takes a fraction of a second, where
 * making a cluster and applying the migrations takes seconds of a busy machine for every backend.
 */
export async function makeTemplateCluster(dir: string): Promise<void> {
  fs.mkdirSync(dir, { recursive: true });
  fs.chmodSync(dir, 0o711);
  const cluster = await startCluster({ dir: path.join(dir, "pg"), fast: true });
  try {
    await migrate(cluster.connection());
  } finally {
    await cluster.stop();
  }
  process.env[TEMPLATE_ENV] = path.join(dir, "pg", "data");
}

export async function startBackend(opts: StartOptions = {}): Promise<Backend> {
  const root = tempClusterDir("tellimoro-backend-");
  // The server user only needs to pass through to its own folder.
  fs.chmodSync(root, 0o711);
  let cluster: Cluster | null = null;
  try {
    const template = process.env[TEMPLATE_ENV];
    const copied = !!template && fs.existsSync(path.join(template, "PG_VERSION"));
    if (copied) {
      fs.mkdirSync(path.join(root, "pg"));
      // cp keeps the server user's ownership and the folders' modes, which the server checks.
      await promisify(execFile)("cp", ["-a", template, path.join(root, "pg", "data")]);
    }
    cluster = await startCluster({ dir: path.join(root, "pg"), fast: true });
    const conn = cluster.connection();
    if (!copied) await migrate(conn);
    const outboxDir = fs.mkdtempSync(path.join(os.tmpdir(), "tellimoro-outbox-"));
    const storageDir = fs.mkdtempSync(path.join(os.tmpdir(), "tellimoro-storage-"));
    const settings: GatewaySettings = {
      publicUrl: "",
      publishableKey: newPublishableKey(),
      secretKey: newSecretKey(),
      jwtSecret: newJwtSecret(),
      jwtExpiry: opts.jwtExpiry ?? 3600,
      confirmEmail: opts.confirmEmail ?? false,
      corsOrigins: [...DEFAULT_CORS_ORIGINS, ...(opts.corsOrigins ?? [])],
      redirectAllowList: [],
      siteUrl: opts.siteUrl ?? "",
      outboxDir,
      storageDir,
      functionsDir: opts.functionsDir ?? path.join(backendDir, "functions"),
      functionEnv: opts.functionEnv ?? {},
      signInLimits: opts.signInLimits,
      db: { host: conn.host, port: conn.port, database: conn.database },
    };
    const gateway = await startGateway(settings);
    const pool = new pg.Pool({ ...conn, max: 4 });
    pool.on("error", () => {});
    const c = cluster;
    // A test process that ends without stop() must not leave its server running.
    const onExit = () => {
      stopClusterNow(c.dataDir);
      for (const d of [root, outboxDir, storageDir]) fs.rmSync(d, { recursive: true, force: true });
    };
    process.once("exit", onExit);
    return {
      url: gateway.url,
      anonKey: settings.publishableKey,
      serviceRoleKey: settings.secretKey,
      jwtSecret: settings.jwtSecret,
      outboxDir,
      storageDir,
      database: conn,
      sql: async (query, params) => (await pool.query(query, params)).rows,
      mails: () => readMails(outboxDir),
      stop: async () => {
        process.removeListener("exit", onExit);
        await gateway.close();
        await pool.end();
        await c.stop("immediate");
        for (const d of [root, outboxDir, storageDir]) fs.rmSync(d, { recursive: true, force: true });
      },
    };
  } catch (e) {
    await cluster?.stop().catch(() => {});
    fs.rmSync(root, { recursive: true, force: true });
    throw e;
  }
}
