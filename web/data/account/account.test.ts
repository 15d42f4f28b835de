// The account module's own rules, without a backend: the backend is a closed port here, so
// anything that would need it fails the way an unreachable backend does.
import net from "node:net";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { currentDb, getMeta, setMeta, syncTables, type SyncTable } from "../db";
import { resetSupabaseForTests } from "../remote/client";
import { installMemoryStorage } from "../testing/memory-storage";
import { resetDataForTests } from "../testing/reset";
import { VIEW_SESSION_KEY } from "../view-session";
import { accountUserId } from "../account-hook";
import { chooseMembership } from "./membership";
import { signUpFailure } from "./sign-in";
import {
  authReturnUrl,
  CHANGES_NOT_SENT,
  currentAccount,
  currentUser,
  EmailTakenError,
  ensureSession,
  HAD_ACCOUNT_KEY,
  hadAccount,
  initAuth,
  isLongEnoughPassword,
  isValidEmail,
  localDataSummary,
  rehomeLocalData,
  safeToSwitch,
} from ".";
import { resetAccountForTests } from "./session";
import { installNoRealtime } from "../testing/no-realtime";

let storage: ReturnType<typeof installMemoryStorage>;

beforeAll(async () => {
  installNoRealtime();
  const server = net.createServer();
  await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
  const port = (server.address() as net.AddressInfo).port;
  await new Promise((r) => server.close(r));
  vi.stubEnv("VITE_SUPABASE_URL", `http://127.0.0.1:${port}`);
});

afterAll(() => {
  vi.unstubAllEnvs();
});

beforeEach(async () => {
  storage = installMemoryStorage();
  await resetDataForTests();
  resetSupabaseForTests();
  resetAccountForTests();
  Object.defineProperty(globalThis, "location", { value: new URL("http://localhost/app"), configurable: true, writable: true });
});

const A = "business-a";
const B = "business-b";

function row(extra: Record<string, unknown> = {}) {
  const now = 1_000;
  return { id: crypto.randomUUID(), business_id: A, created_at: now, updated_at: now, deleted_at: null, ...extra };
}

/** A device of business A with records in the given tables, each written with its outbox row unless `pushed`. */
async function deviceWith(tables: Partial<Record<SyncTable, number>>, opts: { pushed?: boolean } = {}) {
  const db = currentDb();
  await db.businesses.put({ id: A, name: "Duka A", created_at: 1, updated_at: 1, deleted_at: null });
  await setMeta("business_id", A);
  await setMeta("role", "owner");
  await setMeta("cursor:customers", "2026-01-01T00:00:00.000000Z");
  await setMeta("cursor:sales", "2026-01-01T00:00:00.000000Z");
  for (const [table, count] of Object.entries(tables) as [SyncTable, number][]) {
    for (let i = 0; i < count; i++) {
      const r = row({ name: `${table} ${i}` });
      await db.syncTable(table).put(r);
      if (!opts.pushed) await db.outbox.add({ table, record_id: r.id, at: 1 });
    }
  }
  return db;
}

async function snapshot() {
  const db = currentDb();
  const out: Record<string, unknown> = { outbox: await db.outbox.toArray(), meta: await db.meta.toArray() };
  for (const t of syncTables) out[t] = await db.syncTable(t).toArray();
  return out;
}

describe("authReturnUrl", () => {
  it.each([
    ["", "#access_token=abc&type=recovery", "/app#access_token=abc&type=recovery"],
    ["", "#type=signup&access_token=abc", "/app#type=signup&access_token=abc"],
    ["", "#error=access_denied&error_code=otp_expired", "/app#error=access_denied&error_code=otp_expired"],
    ["?code=123", "", "/app?code=123"],
    ["?token_hash=t&type=recovery", "", "/app?token_hash=t&type=recovery"],
    ["?error_description=gone", "#x", "/app?error_description=gone#x"],
    ["", "#my_access_token=abc", undefined],
    ["?ref=code", "#section", undefined],
    ["", "", undefined],
  ])("query %j and fragment %j give %j", (search, hash, expected) => {
    expect(authReturnUrl("/app", { search, hash })).toBe(expected);
  });
});

describe("a sign-up refused by the backend", () => {
  it.each([
    [{ code: "email_exists", message: "A user with this email address has already been registered" }, true],
    [{ code: "user_already_exists", message: "User already registered" }, true],
    [{ message: "User has Already Been Registered" }, true],
    [{ code: "weak_password", message: "Password should be at least 6 characters." }, false],
    [{ message: "Failed to fetch" }, false],
  ])("%j is a taken e-mail: %s", (error, taken) => {
    const e = signUpFailure(error);
    expect(e instanceof EmailTakenError).toBe(taken);
    expect(e.message).toBe(taken ? "This email already has an account. Sign in instead." : error.message);
    if (taken) expect(e.name).toBe("EmailTakenError");
  });
});

describe("the form's checks", () => {
  it.each([
    ["wanjiru@duka.co.ke", true],
    ["  wanjiru@duka.co.ke  ", true],
    ["wanjiru@duka", false],
    ["wanjiru duka@x.ke", false],
    ["@duka.ke", false],
    ["wanjiru@.ke", false],
    ["a@b.c", true],
    ["", false],
  ])("e-mail %j is valid: %s", (email, ok) => {
    expect(isValidEmail(email)).toBe(ok);
  });

  it("wants at least 8 characters of password", () => {
    expect(isLongEnoughPassword("1234567")).toBe(false);
    expect(isLongEnoughPassword("12345678")).toBe(true);
  });
});

describe("chooseMembership", () => {
  const rows = [
    { business_id: "h1", role: "helper", created_at: "2026-01-01T00:00:00Z" },
    { business_id: "o1", role: "owner", created_at: "2026-03-01T00:00:00Z" },
    { business_id: "h2", role: "helper", created_at: "2025-06-01T00:00:00Z" },
  ];
  it.each([
    ["the device's own business", rows, "h1", "h1"],
    ["the owned business before older ones", rows, "elsewhere", "o1"],
    ["the owned business without a device business", rows, undefined, "o1"],
    ["the oldest when none is owned", rows.filter((r) => r.role === "helper"), undefined, "h2"],
    ["the same choice whatever order the backend answers in", [...rows].reverse().filter((r) => r.role === "helper"), undefined, "h2"],
  ])("picks %s", (_what, list, device, expected) => {
    expect(chooseMembership(list, device)?.business_id).toBe(expected);
  });
});

describe("localDataSummary and safeToSwitch", () => {
  it.each([
    [{}, false, 0, true],
    [{ mpesa_inbox: 1, etims_invoices: 1 }, false, 2, true],
    [{ expenses: 1 }, true, 1, false],
    [{ customers: 2 }, true, 2, false],
  ] as [Partial<Record<SyncTable, number>>, boolean, number, boolean][])("%j: records %s, waiting %i, safe %s", async (tables, hasRecords, waiting, safe) => {
    await deviceWith(tables);
    const summary = await localDataSummary();
    expect(summary).toEqual({ hasRecords, waiting });
    expect(safeToSwitch(summary)).toBe(safe);
  });

  it("is safe with records once nothing is waiting", async () => {
    await deviceWith({ customers: 2 }, { pushed: true });
    expect(safeToSwitch(await localDataSummary())).toBe(true);
  });
});

describe("rehomeLocalData", () => {
  it("moves an owner's records into the new business, re-queues each, and forgets the old business and cursors", async () => {
    const db = await deviceWith({ customers: 3, sales: 2, mpesa_inbox: 1 });
    await rehomeLocalData(B, "owner");
    const customers = await db.customers.toArray();
    const sales = await db.sales.toArray();
    expect(customers.length).toBe(3);
    expect(sales.length).toBe(2);
    expect([...customers, ...sales, ...(await db.mpesa_inbox.toArray())].every((r) => r.business_id === B)).toBe(true);
    expect(await db.businesses.count()).toBe(0);
    const outbox = await db.outbox.toArray();
    // The old business's pulled payments are not the new one's, and the device never sends them.
    expect(await db.mpesa_inbox.count()).toBe(0);
    expect(outbox.map((r) => r.table).sort()).toEqual(["customers", "customers", "customers", "sales", "sales"]);
    expect(new Set(outbox.map((r) => r.record_id)).size).toBe(5);
    expect(await getMeta("business_id")).toBe(B);
    expect(await getMeta("role")).toBe("owner");
    expect(await db.meta.where("key").startsWith("cursor:").count()).toBe(0);
  });

  it("empties the tables of a helper once everything was sent, and keeps whose the role is", async () => {
    const db = await deviceWith({ customers: 3, sales: 2 }, { pushed: true });
    await rehomeLocalData(B, "helper", "helper-7");
    for (const t of syncTables) expect(await db.syncTable(t).count()).toBe(0);
    expect(await db.outbox.count()).toBe(0);
    expect(await getMeta("role")).toBe("helper");
    expect(await getMeta("user_id")).toBe("helper-7");
    expect(await getMeta("business_id")).toBe(B);
  });

  it("keeps an owner's expenses-only device from being emptied while they cannot be sent", async () => {
    await deviceWith({ expenses: 2 });
    const before = await snapshot();
    await expect(rehomeLocalData(B, "owner")).rejects.toThrow(CHANGES_NOT_SENT);
    expect(await snapshot()).toEqual(before);
  });

  it("refuses a helper's switch and changes nothing when the waiting changes cannot be sent", async () => {
    await deviceWith({ customers: 3, sales: 2 });
    const before = await snapshot();
    await expect(rehomeLocalData(B, "helper")).rejects.toThrow(CHANGES_NOT_SENT);
    expect(await snapshot()).toEqual(before);
  });
});

describe("ensureSession without reaching the backend", () => {
  it("answers false offline", async () => {
    Object.defineProperty(globalThis, "navigator", { value: { onLine: false }, configurable: true, writable: true });
    try {
      expect(await ensureSession()).toBe(false);
      expect(currentUser()).toBeNull();
    } finally {
      Reflect.deleteProperty(globalThis, "navigator");
    }
  });

  it("answers false once an account was seen here, and when the backend cannot be reached", async () => {
    storage.local.setItem(HAD_ACCOUNT_KEY, "1");
    expect(await ensureSession()).toBe(false);
    storage.local.removeItem(HAD_ACCOUNT_KEY);
    expect(await ensureSession()).toBe(false);
    expect(currentUser()).toBeNull();
  });
});

describe("initAuth while a viewing copy is open", () => {
  it.each([
    ["wanjiru@duka.co.ke", false],
    ["", true],
  ])("takes the viewed user %j (anonymous: %s) without asking the backend or touching the mark", async (email, anonymous) => {
    const started = Date.now();
    storage.session.setItem(
      VIEW_SESSION_KEY,
      JSON.stringify({ db: `tellimoro-view-${started}`, user_id: "u-viewed", email, business_id: A, started_at: started }),
    );
    storage.local.setItem(HAD_ACCOUNT_KEY, "1");
    await initAuth();
    expect(currentUser()).toEqual({ user_id: "u-viewed", email, anonymous });
    expect(currentAccount()).toEqual(anonymous ? null : { user_id: "u-viewed", email });
    expect(accountUserId()).toBe("u-viewed");
    expect(hadAccount()).toBe(false);
    expect(await ensureSession()).toBe(true);
  });
});
