// What the console's settings pages change reaches the shop app over the local backend: a
// feature switched off is off in a shop once its remote configuration reloads, and a release
// offered again is the one the update client downloads.
import "fake-indexeddb/auto";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { createClient } from "@supabase/supabase-js";
import { startBackend, type Backend } from "../../backend/testing/start";
import { publishBundle, withdrawBundle } from "../../backend/testing/bundles";
import { adminApi } from "../../web/admin/api";
import { adminSession } from "../../web/admin/session";
import { getMeta, setMeta } from "../../web/data/db";
import { AUTH_STORAGE_KEY, getSupabase } from "../../web/data/remote";
import { isFeatureOn, loadRemoteConfig, REMOTE_CONFIG_KEY } from "../../web/data/remote-config";
import { installMemoryStorage } from "../../web/data/testing/memory-storage";
import { installNoRealtime } from "../../web/data/testing/no-realtime";
import { resetDataForTests } from "../../web/data/testing/reset";
import { bundleInfo, decideUpdate, fetchUpdate } from "../../web/native/update";

let backend: Backend;
let storage: ReturnType<typeof installMemoryStorage>;

beforeAll(async () => {
  backend = await startBackend();
  installNoRealtime();
  vi.stubEnv("VITE_SUPABASE_URL", backend.url);
  vi.stubEnv("VITE_SUPABASE_PUBLISHABLE_KEY", backend.anonKey);
  Object.defineProperty(globalThis, "location", { value: new URL("http://localhost/admin"), configurable: true, writable: true });
  Object.defineProperty(globalThis, "navigator", { value: { onLine: true }, configurable: true, writable: true });
  storage = installMemoryStorage();
  await resetDataForTests();

  // A Super Admin signs in to the console with its own client.
  const email = `super-${crypto.randomUUID().slice(0, 8)}@example.com`;
  const signUp = await createClient(backend.url, backend.anonKey, { auth: { persistSession: false } }).auth.signUp({ email, password: "pass-word-123" });
  expect(signUp.error).toBeNull();
  await backend.sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'super_admin')", [signUp.data.user!.id, email]);
  expect((await (await adminSession()).auth.signInWithPassword({ email, password: "pass-word-123" })).error).toBeNull();
});

afterAll(async () => {
  vi.unstubAllEnvs();
  await backend?.stop();
});

describe("the console's changes in the shop app", () => {
  it("switches a feature off in a shop when its remote configuration reloads", async () => {
    // The shop: an anonymous session with its own business.
    const client = await getSupabase();
    expect((await client.auth.signInAnonymously()).error).toBeNull();
    storage.local.setItem(AUTH_STORAGE_KEY, "{}");
    const businessId = crypto.randomUUID();
    const now = Date.now();
    expect((await client.from("businesses").upsert([{ id: businessId, name: "Duka", created_at: now, updated_at: now, deleted_at: null }])).error).toBeNull();
    await setMeta("business_id", businessId);
    expect(isFeatureOn(await loadRemoteConfig(), "KE", "layaway")).toBe(true);

    await adminApi.saveFeature({ key: "layaway", name: "Layaway", description: "Pay bit by bit", enabled: false });
    expect((await adminApi.features()).find((f) => f.key === "layaway")).toMatchObject({ enabled: false });

    // Within its 30 minutes the shop keeps what it has; the next reload brings the switch.
    expect(isFeatureOn(await loadRemoteConfig(), "KE", "layaway")).toBe(true);
    const entry = (await getMeta<{ fetched_at: number; config: unknown }>(REMOTE_CONFIG_KEY))!;
    await setMeta(REMOTE_CONFIG_KEY, { ...entry, fetched_at: Date.now() - 31 * 60_000 });
    const config = await loadRemoteConfig();
    expect(config?.business_id).toBe(businessId);
    expect(isFeatureOn(config, "KE", "layaway")).toBe(false);
  });

  it("has the update client download a release the console offers again", async () => {
    const code = bundleInfo.code + 1;
    const version = `reach.${code}`;
    await publishBundle(backend, { version, code, archive: Buffer.from("PK\u0005\u0006" + "\0".repeat(18), "binary") });
    await withdrawBundle(backend, version);
    const decide = async () => decideUpdate(await fetchUpdate(1), bundleInfo.code, null, null);
    expect(await decide()).toEqual({ action: "none", reason: "up to date" });

    const listed = (await adminApi.appReleases()).find((r) => r.version_name === version)!;
    expect(listed).toMatchObject({ is_active: false, version_code: code });
    await adminApi.setAppReleaseActive(String(listed.id), true);
    expect(await decide()).toMatchObject({ action: "download", offer: { version, code } });

    await adminApi.setAppReleaseActive(String(listed.id), false);
    expect(await decide()).toEqual({ action: "none", reason: "up to date" });
  });
});
