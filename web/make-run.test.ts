// `make run` builds the interface for the backend it starts: the Makefile's choice of address,
// read from what `make -n` would run (nothing is built or started).
import { spawnSync } from "node:child_process";
import path from "node:path";
import { describe, expect, it } from "vitest";

const repo = path.resolve(import.meta.dirname, "..");

function dryRun(target: string, env: Record<string, string>): { status: number | null; out: string; err: string } {
  const base = Object.fromEntries(Object.entries(process.env).filter(([k]) => k !== "TELLIMORO_BACKEND_PORT" && !k.startsWith("VITE_") && !k.startsWith("MAKE")));
  const r = spawnSync("make", ["-n", "--no-print-directory", target], { cwd: repo, env: { ...base, ...env }, encoding: "utf8" });
  return { status: r.status, out: r.stdout, err: r.stderr };
}

const buildLine = (out: string) => out.split("\n").find((l) => l.includes("build:web"));

describe("make run's backend address", () => {
  it.each([
    ["nothing set: the default port", {}, "VITE_SUPABASE_URL=http://127.0.0.1:54321 npm run --silent build:web"],
    ["another port: the interface follows it", { TELLIMORO_BACKEND_PORT: "55008" }, "VITE_SUPABASE_URL=http://127.0.0.1:55008 npm run --silent build:web"],
    ["both naming the same backend", { TELLIMORO_BACKEND_PORT: "55008", VITE_SUPABASE_URL: "http://localhost:55008/" }, "VITE_SUPABASE_URL=http://localhost:55008/ npm run --silent build:web"],
    ["the address alone, on the default port", { VITE_SUPABASE_URL: "http://127.0.0.1:54321" }, "VITE_SUPABASE_URL=http://127.0.0.1:54321 npm run --silent build:web"],
  ])("%s", (_what, env, line) => {
    const r = dryRun("run", env);
    expect(r.status, r.err).toBe(0);
    expect(buildLine(r.out)).toBe(line);
  });

  it.each([
    ["an address of another port", { TELLIMORO_BACKEND_PORT: "55008", VITE_SUPABASE_URL: "http://127.0.0.1:54321" }, /starts the local backend at http:\/\/127\.0\.0\.1:55008, but VITE_SUPABASE_URL=http:\/\/127\.0\.0\.1:54321/],
    ["an address of another port than the default", { VITE_SUPABASE_URL: "http://127.0.0.1:55008" }, /starts the local backend at http:\/\/127\.0\.0\.1:54321, but VITE_SUPABASE_URL=http:\/\/127\.0\.0\.1:55008/],
    ["a hosted backend", { VITE_SUPABASE_URL: "https://example.supabase.co" }, /would build the\s+interface for another backend/],
    ["a port that is not one", { TELLIMORO_BACKEND_PORT: "80808" }, /TELLIMORO_BACKEND_PORT=80808 is not a port number/],
  ])("refuses %s before building anything", (_what, env, message) => {
    const r = dryRun("run", env);
    expect(r.status).not.toBe(0);
    expect(r.err).toMatch(message);
    expect(r.err).toContain("make run stops");
    expect(buildLine(r.out)).toBeUndefined();
  });

  it("leaves the other targets' builds to the interface's own default", () => {
    const r = dryRun("web", { TELLIMORO_BACKEND_PORT: "55008" });
    expect(r.status, r.err).toBe(0);
    expect(buildLine(r.out)?.trim()).toBe("npm run --silent build:web");
  });
});
