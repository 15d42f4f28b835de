import { afterEach, describe, expect, it, vi } from "vitest";
import { LOCAL_BACKEND_URL, LOCAL_PUBLISHABLE_KEY, publicStorageUrl, supabasePublishableKey, supabaseUrl } from "./config";

afterEach(() => vi.unstubAllEnvs());

describe("backend address and key", () => {
  it("default to the local backend, with a key of the publishable form", () => {
    vi.stubEnv("VITE_SUPABASE_URL", "");
    vi.stubEnv("VITE_SUPABASE_PUBLISHABLE_KEY", "");
    expect([supabaseUrl(), supabasePublishableKey()]).toEqual([LOCAL_BACKEND_URL, LOCAL_PUBLISHABLE_KEY]);
    expect(LOCAL_PUBLISHABLE_KEY).toMatch(/^sb_publishable_[A-Za-z0-9_]{31}$/);
  });

  it("come from the build's settings, the address without a trailing slash", () => {
    vi.stubEnv("VITE_SUPABASE_URL", "https://abc.example.co/");
    vi.stubEnv("VITE_SUPABASE_PUBLISHABLE_KEY", "sb_publishable_x");
    expect([supabaseUrl(), supabasePublishableKey()]).toEqual(["https://abc.example.co", "sb_publishable_x"]);
  });

  it("build public storage addresses with each path segment encoded and no dot segments", () => {
    vi.stubEnv("VITE_SUPABASE_URL", "https://abc.example.co");
    expect(publicStorageUrl("app-bundles", "bundles/1.2.0 beta/bundle.zip")).toBe(
      "https://abc.example.co/storage/v1/object/public/app-bundles/bundles/1.2.0%20beta/bundle.zip",
    );
    expect(publicStorageUrl("help", "v1/videos/../x?y#z")).toBe("https://abc.example.co/storage/v1/object/public/help/v1/videos/x%3Fy%23z");
  });
});
