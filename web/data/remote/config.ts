// The backend's address and publishable key, fixed when the interface is built (Vite replaces
// `import.meta.env.VITE_*` at build time). Without them a build talks to the developer's local
// backend (`make backend`, started with the same key in TELLIMORO_PUBLISHABLE_KEY).

/** The local backend of `make backend`. */
export const LOCAL_BACKEND_URL = "http://127.0.0.1:54321";
/** The publishable key a local backend is started with for development builds. */
export const LOCAL_PUBLISHABLE_KEY = "sb_publishable_tellimoro_local_development_001";

/** The backend's base address, without a trailing slash. */
export function supabaseUrl(): string {
  const v: string | undefined = import.meta.env?.VITE_SUPABASE_URL;
  return (v && v.trim() ? v.trim() : LOCAL_BACKEND_URL).replace(/\/+$/, "");
}

export function supabasePublishableKey(): string {
  const v: string | undefined = import.meta.env?.VITE_SUPABASE_PUBLISHABLE_KEY;
  return v && v.trim() ? v.trim() : LOCAL_PUBLISHABLE_KEY;
}

// Read through functions so that tests can point a page at their own backend; in a build both
// are constants.
export const SUPABASE_URL: string = supabaseUrl();
export const SUPABASE_PUBLISHABLE_KEY: string = supabasePublishableKey();

/**
 * The address of a file in a public storage bucket. Each path segment is encoded as data, and
 * dot segments are dropped, so that a path can never climb out of its bucket.
 */
export function publicStorageUrl(bucket: string, path: string): string {
  const segments = path.split("/").filter((s) => s !== "" && s !== "." && s !== "..").map(encodeURIComponent);
  return `${supabaseUrl()}/storage/v1/object/public/${encodeURIComponent(bucket)}/${segments.join("/")}`;
}
