// The account against the local backend: the page's own client (the real client library),
// the shop database in fake-indexeddb, a real PostgreSQL cluster and gateway. Every test is a
// new device: fresh storage, a fresh client and a fresh database.
import "fake-indexeddb/auto";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { startBackend, type Backend } from "../../backend/testing/start";
import { createBusiness } from "../../web/data/business";
import { currentDb, getMeta, syncTables, type SyncTable } from "../../web/data/db";
import { createRemote } from "../../web/data/remote/adapter";
import { getSupabase, resetSupabaseForTests } from "../../web/data/remote/client";
import { pushOutbox, syncDatabase } from "../../web/data/sync";
import { installMemoryStorage } from "../../web/data/testing/memory-storage";
import { resetDataForTests } from "../../web/data/testing/reset";
import { baseFields, putRecord, writeContext, writeTransaction } from "../../web/data/writer";
import { accountUserId } from "../../web/data/account-hook";
import {
  acceptInvite,
  CHANGES_NOT_SENT,
  currentAccount,
  currentUser,
  EmailTakenError,
  ensureSession,
  HAD_ACCOUNT_KEY,
  createInvite,
  isMemberHere,
  linkMembership,
  listMembers,
  NOT_SIGNED_IN,
  removeMember,
  signInWithEmail,
  signOutHere,
  signUp,
  signUpWithEmail,
} from "../../web/data/account";
import { resetAccountForTests } from "../../web/data/account/session";
import { businessRow, record, signUp as signUpElsewhere } from "./sync-helpers";
import { installNoRealtime } from "../../web/data/testing/no-realtime";

const PASSWORD = "pass-word-123";
let backend: Backend;
let storage: ReturnType<typeof installMemoryStorage>;

beforeAll(async () => {
  backend = await startBackend();
  installNoRealtime();
});

afterAll(async () => {
  vi.unstubAllEnvs();
  await backend?.stop();
});

/** A new device: nothing stored, no client yet, no database. */
async function newDevice(): Promise<void> {
  vi.stubEnv("VITE_SUPABASE_URL", backend.url);
  vi.stubEnv("VITE_SUPABASE_PUBLISHABLE_KEY", backend.anonKey);
  Object.defineProperty(globalThis, "location", { value: new URL("http://127.0.0.1/app"), configurable: true, writable: true });
  storage = installMemoryStorage();
  await resetDataForTests();
  resetSupabaseForTests();
  resetAccountForTests();
}

beforeEach(newDevice);

function email(tag: string): string {
  return `${tag}-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
}

async function shopOnDevice(name = "Duka la Mama"): Promise<string> {
  const b = await createBusiness({
    name,
    phone: "0712345678",
    industry: "retail",
    language: "en",
    owner: { name: "Mama", whatsapp: "254712345678", email: "" },
    country: "KE",
  });
  return b.id;
}

/** Records written the way every feature writes them: base fields, record and outbox row together. */
async function write(table: SyncTable, count: number, fields: (i: number) => Record<string, unknown>): Promise<string[]> {
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const ids: string[] = [];
    for (let i = 0; i < count; i++) {
      const r = { ...baseFields(ctx), ...fields(i) };
      await putRecord(table, r);
      ids.push(r.id);
    }
    return ids;
  });
}

async function push() {
  return pushOutbox(createRemote(await getSupabase()));
}

async function remoteIds(table: SyncTable, businessId: string): Promise<string[]> {
  const rows = await backend.sql<{ id: string }>(`SELECT id FROM public.${table} WHERE business_id = $1 ORDER BY id`, [businessId]);
  return rows.map((r) => r.id);
}

async function deviceState() {
  const db = currentDb();
  const out: Record<string, unknown> = { outbox: await db.outbox.toArray(), meta: await db.meta.toArray() };
  for (const t of syncTables) out[t] = await db.syncTable(t).toArray();
  return out;
}

/** A business of its own on the backend for a signed-up user elsewhere. */
async function businessElsewhere(tag: string) {
  const owner = await signUpElsewhere(backend, tag);
  const id = crypto.randomUUID();
  const { error } = await owner.client.from("businesses").upsert([businessRow(id, { name: `${tag}'s shop` })]);
  if (error) throw new Error(error.message);
  return { ...owner, businessId: id };
}

async function invite(owner: Awaited<ReturnType<typeof businessElsewhere>>): Promise<string> {
  const { data, error } = await owner.client.rpc("create_invite", { p_business: owner.businessId });
  if (error) throw new Error(error.message);
  return String(data);
}

describe("a device's session", () => {
  it("a fresh device online gets an anonymous user before its first push, which then owns the shop", async () => {
    const businessId = await shopOnDevice();
    expect(currentUser()).toBeNull();
    expect(await ensureSession()).toBe(true);
    const guest = currentUser()!;
    expect(guest.anonymous).toBe(true);
    expect(currentAccount()).toBeNull();
    expect(storage.local.getItem(HAD_ACCOUNT_KEY)).toBeNull();
    expect(await ensureSession()).toBe(true);

    expect((await push()).failed).toEqual([]);
    const members = await backend.sql("SELECT user_id::text, role FROM public.members WHERE business_id = $1", [businessId]);
    expect(members).toEqual([{ user_id: guest.user_id, role: "owner" }]);
    expect(await backend.sql("SELECT is_anonymous FROM auth.users WHERE id = $1", [guest.user_id])).toEqual([{ is_anonymous: true }]);
  });

  it("sign-up upgrades the anonymous user in place; once an account was seen, no guest session follows a sign-out", async () => {
    await shopOnDevice();
    await ensureSession();
    const guestId = currentUser()!.user_id;
    const address = email("owner");
    expect(await signUp(`  ${address} `, PASSWORD)).toBe("signed-in");
    expect(currentUser()).toEqual({ user_id: guestId, email: address, anonymous: false });
    expect(currentAccount()).toEqual({ user_id: guestId, email: address });
    expect(accountUserId()).toBe(guestId);
    expect(storage.local.getItem(HAD_ACCOUNT_KEY)).toBe("1");
    expect(await backend.sql("SELECT email, is_anonymous FROM auth.users WHERE id = $1", [guestId])).toEqual([
      { email: address, is_anonymous: false },
    ]);
    // The upgraded user still owns and writes its shop.
    await write("customers", 1, () => ({ name: "Otieno" }));
    expect((await push()).failed).toEqual([]);

    const users = (await backend.sql<{ n: string }>("SELECT count(*)::text AS n FROM auth.users"))[0].n;
    await signOutHere();
    expect(currentUser()).toBeNull();
    expect(await currentDb().customers.count()).toBe(1);
    expect(await ensureSession()).toBe(false);
    expect((await backend.sql<{ n: string }>("SELECT count(*)::text AS n FROM auth.users"))[0].n).toBe(users);

    await signInWithEmail(address, PASSWORD);
    expect(currentUser()).toEqual({ user_id: guestId, email: address, anonymous: false });
  });

  it.each([
    ["an anonymous user's upgrade", true],
    ["a sign-up without any session", false],
  ])("an e-mail already used gives EmailTakenError in %s, and the device keeps its user", async (_what, guest) => {
    const taken = await signUpElsewhere(backend, "taken");
    if (guest) expect(await ensureSession()).toBe(true);
    const before = currentUser();
    const failure = await signUpWithEmail(taken.email.toUpperCase(), PASSWORD).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(EmailTakenError);
    expect((failure as Error).message).toBe("This email already has an account. Sign in instead.");
    expect(currentUser()).toEqual(before);
  });

  it("a wrong password fails with the backend's message", async () => {
    const someone = await signUpElsewhere(backend, "someone");
    await expect(signInWithEmail(someone.email, "not-the-password")).rejects.toThrow("Invalid login credentials");
    expect(currentUser()).toBeNull();
  });
});

describe("linking the device to the account's business", () => {
  it("an owner's 3 customers and 2 sales move into the account's business and are pushed there", async () => {
    const account = await businessElsewhere("owner");
    await shopOnDevice();
    await ensureSession();
    const oldId = (await getMeta<string>("business_id"))!;
    const customers = await write("customers", 3, (i) => ({ name: `Customer ${i}`, phone: "", email: "" }));
    // Part of it reached the backend under the guest user already, part did not.
    expect((await push()).failed).toEqual([]);
    const sales = await write("sales", 2, (i) => ({ kind: "sale", number: `INV-AB000${i + 1}`, total: 100 * (i + 1), items: [] }));

    await signInWithEmail(account.email, PASSWORD);
    expect(await linkMembership()).toEqual({ kind: "linked", role: "owner" });

    const db = currentDb();
    expect(await getMeta("business_id")).toBe(account.businessId);
    expect(await getMeta("role")).toBe("owner");
    expect(await db.businesses.get(oldId)).toBeUndefined();
    const moved = [...(await db.customers.toArray()), ...(await db.sales.toArray())];
    expect(moved.map((r) => r.id).sort()).toEqual([...customers, ...sales].sort());
    expect(moved.every((r) => r.business_id === account.businessId)).toBe(true);
    expect(await db.meta.where("key").startsWith("cursor:").count()).toBe(0);

    const result = await syncDatabase(createRemote(await getSupabase()), account.businessId);
    expect(result.failed).toEqual([]);
    expect(result.pushed).toBe(5);
    expect(await remoteIds("customers", account.businessId)).toEqual([...customers].sort());
    expect(await remoteIds("sales", account.businessId)).toEqual([...sales].sort());
    expect(await db.outbox.count()).toBe(0);
    // The business's own record came with the pull.
    expect((await db.businesses.get(account.businessId))?.name).toBe("owner's shop");
  });

  it("a helper's unpushed records are pushed to their shop first, then the device takes the joined business", async () => {
    const owner = await businessElsewhere("boss");
    await owner.client.from("products").upsert([record(owner.businessId, { name: "Unga 2kg" })]);
    const code = await invite(owner);
    const oldId = await shopOnDevice();
    await ensureSession();
    expect((await push()).failed).toEqual([]);
    const waiting = await write("customers", 2, (i) => ({ name: `Waiting ${i}` }));

    await acceptInvite(code, "  Achieng ");

    expect(await remoteIds("customers", oldId)).toEqual([...waiting].sort());
    const db = currentDb();
    expect(await getMeta("business_id")).toBe(owner.businessId);
    expect(await getMeta("role")).toBe("helper");
    expect(await getMeta("user_name")).toBe("Achieng");
    for (const t of syncTables) expect(await db.syncTable(t).count()).toBe(0);
    expect(await db.outbox.count()).toBe(0);
    expect(await backend.sql("SELECT role, display_name FROM public.members WHERE business_id = $1 AND user_id = $2", [owner.businessId, currentUser()!.user_id])).toEqual([
      { role: "helper", display_name: "Achieng" },
    ]);

    expect((await syncDatabase(createRemote(await getSupabase()), owner.businessId)).failed).toEqual([]);
    expect((await db.products.toArray()).map((p) => p.name)).toEqual(["Unga 2kg"]);
  });

  it("a helper's switch is refused, and nothing changes, when the waiting records cannot be pushed", async () => {
    const owner = await businessElsewhere("boss");
    const helper = await signUpElsewhere(backend, "helper");
    const { error } = await helper.client.rpc("accept_invite", { p_code: await invite(owner), p_name: "Baraka" });
    expect(error).toBeNull();

    const oldId = await shopOnDevice();
    await ensureSession();
    expect((await push()).failed).toEqual([]);
    await write("customers", 2, (i) => ({ name: `Waiting ${i}` }));
    // The helper's account is not a member of the guest's shop: the backend refuses its records.
    await signInWithEmail(helper.email, PASSWORD);
    const before = await deviceState();

    await expect(linkMembership()).rejects.toThrow(CHANGES_NOT_SENT);
    expect(await deviceState()).toEqual(before);
    expect(await getMeta("business_id")).toBe(oldId);
    expect(await remoteIds("customers", oldId)).toEqual([]);
  });

  it("an account with several memberships links to the one it owns, else to the oldest", async () => {
    const a = await businessElsewhere("first");
    const b = await businessElsewhere("second");
    const c = await businessElsewhere("third");
    const person = await signUpElsewhere(backend, "person");
    for (const shop of [a, b]) {
      const { error } = await person.client.rpc("accept_invite", { p_code: await invite(shop), p_name: "Juma" });
      expect(error).toBeNull();
    }
    await signInWithEmail(person.email, PASSWORD);
    expect(await linkMembership()).toEqual({ kind: "linked", role: "helper" });
    expect(await getMeta("business_id")).toBe(a.businessId);

    // The same account now also owns a shop of its own, made after it joined the others.
    const own = crypto.randomUUID();
    expect((await person.client.from("businesses").upsert([businessRow(own, { name: "Juma's own" })])).error).toBeNull();
    const { error } = await person.client.rpc("accept_invite", { p_code: await invite(c), p_name: "Juma" });
    expect(error).toBeNull();
    await newDevice();
    await signInWithEmail(person.email, PASSWORD);
    expect(await linkMembership()).toEqual({ kind: "linked", role: "owner" });
    expect(await getMeta("business_id")).toBe(own);
  });

  it("an account without membership keeps the device's own business untouched; no session fails", async () => {
    await expect(linkMembership()).rejects.toThrow(NOT_SIGNED_IN);
    const address = email("new");
    await shopOnDevice();
    await write("customers", 1, () => ({ name: "Kamau" }));
    expect(await signUp(address, PASSWORD)).toBe("signed-in");
    const before = await deviceState();
    expect(await linkMembership()).toEqual({ kind: "linked", role: "owner" });
    expect(await deviceState()).toEqual(before);

    await newDevice();
    await signInWithEmail(address, PASSWORD);
    expect(await linkMembership()).toEqual({ kind: "needs-business" });
  });

  it("an invite code the backend refuses leaves the device as it was", async () => {
    await shopOnDevice();
    await ensureSession();
    await write("customers", 1, () => ({ name: "Kamau" }));
    expect((await push()).failed).toEqual([]);
    const before = await deviceState();
    await expect(acceptInvite("NOPE-2345", "Achieng")).rejects.toThrow(/invalid_code/);
    expect(await deviceState()).toEqual(before);
  });
});

describe("the team's membership calls", () => {
  it("invites a helper, lists and removes them, and tells whether this account belongs here", async () => {
    const businessId = await shopOnDevice();
    await ensureSession();
    expect((await push()).failed).toEqual([]);
    // An anonymous user is never taken for a member, even of its own shop.
    expect(await isMemberHere()).toBe(false);
    await signUp(email("owner"), PASSWORD);
    expect(await isMemberHere()).toBe(true);

    const code = await createInvite(businessId);
    const helper = await signUpElsewhere(backend, "helper");
    expect((await helper.client.rpc("accept_invite", { p_code: code, p_name: " Baraka " })).error).toBeNull();
    const me = currentUser()!.user_id;
    const byRole = (list: { role: string }[]) => [...list].sort((a, b) => a.role.localeCompare(b.role));
    expect(byRole(await listMembers(businessId))).toEqual([
      { user_id: helper.userId, role: "helper", display_name: "Baraka" },
      { user_id: me, role: "owner", display_name: "" },
    ]);

    await removeMember(businessId, helper.userId);
    expect(await listMembers(businessId)).toEqual([{ user_id: me, role: "owner", display_name: "" }]);
    await expect(createInvite(crypto.randomUUID())).rejects.toThrow(/not_owner/);
  });
});

describe("with a backend that confirms e-mails first", () => {
  let confirming: Backend;
  beforeAll(async () => {
    confirming = await startBackend({ confirmEmail: true });
  });
  afterAll(async () => {
    await confirming?.stop();
  });

  it.each([
    ["an anonymous user", true],
    ["a device without a session", false],
  ])("sign-up of %s answers confirm-email and mails the link", async (_what, guest) => {
    vi.stubEnv("VITE_SUPABASE_URL", confirming.url);
    vi.stubEnv("VITE_SUPABASE_PUBLISHABLE_KEY", confirming.anonKey);
    resetSupabaseForTests();
    if (guest) expect(await ensureSession()).toBe(true);
    const before = currentUser();
    const address = email("confirm");
    expect(await signUpWithEmail(address, PASSWORD)).toBe("confirm-email");
    expect(confirming.mails().filter((m) => m.to === address).map((m) => m.kind)).toEqual([guest ? "email_change" : "signup"]);
    // Nothing is an account until the link is opened.
    expect(currentUser()).toEqual(before);
    expect(currentAccount()).toBeNull();
  });
});
