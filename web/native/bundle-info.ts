// The running bundle's version and code, fixed when the interface is built from
// VITE_BUNDLE_VERSION and VITE_BUNDLE_CODE. The build writes the same two values into the
// bundle's bundle.json, so the page and the file never tell different stories.

export interface BundleInfo {
  version: string;
  code: number;
}

export const DEV_BUNDLE: BundleInfo = { version: "dev.486179", code: 486179 };

export function bundleInfoFrom(env: Record<string, string | undefined> | undefined): BundleInfo {
  return {
    version: env?.VITE_BUNDLE_VERSION || DEV_BUNDLE.version,
    code: Number(env?.VITE_BUNDLE_CODE) || DEV_BUNDLE.code,
  };
}
