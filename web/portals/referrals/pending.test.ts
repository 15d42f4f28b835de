// @vitest-environment happy-dom
// The pending code waits on the device until the backend answers a claim for it.
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { resetSupabaseForTests } from "../../data/remote/client";
import { setUserFromSession } from "../../data/account/session";
import { setMeta } from "../../data/db";
import { getPendingCode, savePendingCode } from "../../lib/setup/codes";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { claimPendingCode } from "./pending";

const signIn = () => setUserFromSession({ user: { id: "owner-1", email: "", is_anonymous: true } } as never);

beforeEach(async () => {
  await resetDataForTests();
  installMemoryStorage();
  signIn();
  savePendingCode("wanj-01");
});

describe("claimPendingCode", () => {
  it("keeps the code when the claim could not be made, and claims it on a later run", async () => {
    await expect(claimPendingCode(() => Promise.reject(new Error("Failed to fetch")))).rejects.toThrow();
    expect(getPendingCode()).toBe("WANJ01");
    const claimed: string[] = [];
    expect(await claimPendingCode(async (code) => (claimed.push(code), "claimed"))).toBe("WANJ01");
    expect(claimed).toEqual(["WANJ01"]);
    expect(getPendingCode()).toBeNull();
  });

  it.each(["not_found", "already_claimed", "own_code", "paused"])("drops the code on the definite answer %s", async (answer) => {
    expect(await claimPendingCode(async () => answer)).toBeNull();
    expect(getPendingCode()).toBeNull();
  });

  it.each([
    ["a helper's device", async () => setMeta("role", "helper")],
    ["no session", async () => setUserFromSession(null)],
  ])("claims nothing on %s and keeps the code", async (_, arrange) => {
    await arrange();
    let asked = false;
    expect(await claimPendingCode(async () => ((asked = true), "claimed"))).toBeNull();
    expect(asked).toBe(false);
    expect(getPendingCode()).toBe("WANJ01");
  });

  it("makes one claim at a time", async () => {
    let finish: (answer: string) => void = () => {};
    const asked = new Promise<void>((sent) => {
      void claimPendingCode(() => (sent(), new Promise((resolve) => (finish = resolve))));
    });
    const first = claimPendingCode(async () => "claimed");
    expect(await first).toBeNull();
    await asked;
    finish("own_code");
    await new Promise((r) => setTimeout(r, 0));
    expect(getPendingCode()).toBeNull();
  });
});

describe("claimPendingCode over the network", () => {
  let server: Server | null = null;
  let asked: string[] = [];
  afterEach(() => {
    server?.close();
    server = null;
    vi.unstubAllEnvs();
    resetSupabaseForTests();
  });

  /** A backend on loopback: the shop-code claim finds nothing, the rep claim answers `repStatus`. */
  async function backend(repStatus: number): Promise<void> {
    server = createServer((req, res) => {
      req.resume();
      const cors = { "access-control-allow-origin": "*", "access-control-allow-headers": "*", "access-control-allow-methods": "POST" };
      if (req.method === "OPTIONS") return void res.writeHead(204, cors).end();
      const rep = req.url?.endsWith("/claim_rep_code");
      asked.push(req.url ?? "");
      res.writeHead(rep ? repStatus : 200, { ...cors, "content-type": "application/json" });
      res.end(rep ? '{"message":"no"}' : '"not_found"');
    });
    asked = [];
    await new Promise<void>((up) => server!.listen(0, "127.0.0.1", up));
    vi.stubEnv("VITE_SUPABASE_URL", `http://127.0.0.1:${(server!.address() as AddressInfo).port}`);
    resetSupabaseForTests();
  }

  it.each([
    ["a failing rep claim", 503, "WANJ01"],
    ["a refused rep claim", 404, null],
  ])("after %s the pending code is %s", async (_, repStatus, left) => {
    await backend(repStatus);
    const claim = claimPendingCode();
    if (left) await expect(claim).rejects.toThrow();
    else expect(await claim).toBeNull();
    expect(getPendingCode()).toBe(left);
    expect(asked).toEqual(["/rest/v1/rpc/claim_referral", "/rest/v1/rpc/claim_rep_code"]);
  });

  it("keeps the code when the backend cannot be reached", async () => {
    await backend(200);
    const { port } = server!.address() as AddressInfo;
    await new Promise((down) => server!.close(down));
    server = null;
    vi.stubEnv("VITE_SUPABASE_URL", `http://127.0.0.1:${port}`);
    await expect(claimPendingCode()).rejects.toThrow();
    expect(getPendingCode()).toBe("WANJ01");
  });
});
