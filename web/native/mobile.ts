// The mobile shell's runtime and its plugins, as far as the shared bridge needs them.
// The mobile shell is a separate program; only these call sites are fixed.

export interface MobileRuntime {
  isNativePlatform?: () => boolean;
  Plugins?: Record<string, Record<string, (options?: unknown) => Promise<unknown>> | undefined>;
}

export function mobileRuntime(): MobileRuntime | undefined {
  return (globalThis as { Capacitor?: MobileRuntime }).Capacitor;
}

/** A plugin operation of the mobile shell; rejects when the plugin or the operation is missing. */
export function callMobilePlugin<T = unknown>(plugin: string, operation: string, options?: unknown): Promise<T> {
  const fn = mobileRuntime()?.Plugins?.[plugin]?.[operation];
  if (typeof fn !== "function") return Promise.reject("unsupported");
  try {
    return Promise.resolve(fn(options)) as Promise<T>;
  } catch (error) {
    return Promise.reject(error);
  }
}
