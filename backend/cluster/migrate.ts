// Applies the platform stand-in and the migrations, in name order, each file in its own
// transaction. Every file is written to be re-runnable, so all of them run every time.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import pg from "pg";

const backendDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
export const platformDir = path.join(backendDir, "platform");
export const migrationsDir = path.join(backendDir, "migrations");

export function migrationFiles(): string[] {
  const list = (dir: string) =>
    fs.existsSync(dir)
      ? fs.readdirSync(dir).filter((f) => f.endsWith(".sql")).sort().map((f) => path.join(dir, f))
      : [];
  return [...list(platformDir), ...list(migrationsDir)];
}

export async function migrate(connection: pg.ClientConfig, files = migrationFiles()): Promise<string[]> {
  const client = new pg.Client(connection);
  await client.connect();
  try {
    // Two starts at once must not interleave their migrations.
    await client.query("SELECT pg_advisory_lock(7243001)");
    for (const file of files) {
      const sql = fs.readFileSync(file, "utf8");
      try {
        await client.query("BEGIN");
        await client.query(sql);
        await client.query("COMMIT");
      } catch (e) {
        await client.query("ROLLBACK").catch(() => {});
        throw new Error(`${path.basename(file)}: ${(e as Error).message}`);
      }
    }
    await client.query("SELECT pg_advisory_unlock(7243001)");
    return files.map((f) => path.basename(f));
  } finally {
    await client.end();
  }
}
