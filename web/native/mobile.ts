// The mobile shell's runtime and its plugins, as far as the shared bridge needs them.
// The mobile shell is a separate program; only these call sites are fixed.

export interface MobileListenerHandle {
  remove?: () => unknown;
}

export interface MobileRuntime {
  isNativePlatform?: () => boolean;
  /** The web address under which the page can fetch a file of the shell's own folders. */
  convertFileSrc?: (path: string) => string;
  Plugins?: Record<string, Record<string, (...args: never[]) => unknown> | undefined>;
}

export function mobileRuntime(): MobileRuntime | undefined {
  return (globalThis as { Capacitor?: MobileRuntime }).Capacitor;
}

/** A plugin operation of the mobile shell; rejects when the plugin or the operation is missing. */
export function callMobilePlugin<T = unknown>(plugin: string, operation: string, options?: unknown): Promise<T> {
  const fn = mobileRuntime()?.Plugins?.[plugin]?.[operation] as ((options?: unknown) => unknown) | undefined;
  if (typeof fn !== "function") return Promise.reject("unsupported");
  try {
    return Promise.resolve(fn(options)) as Promise<T>;
  } catch (error) {
    return Promise.reject(error);
  }
}

/** Listens to one event of a plugin; rejects when the plugin cannot be listened to. */
export async function onMobileEvent<T = unknown>(plugin: string, event: string, listener: (data: T) => void): Promise<MobileListenerHandle> {
  const add = mobileRuntime()?.Plugins?.[plugin]?.addListener as ((event: string, fn: (data: T) => void) => unknown) | undefined;
  if (typeof add !== "function") throw "unsupported";
  return ((await add(event, listener)) ?? {}) as MobileListenerHandle;
}

/** The page-readable address of a file the shell wrote; the path itself where the runtime has no conversion. */
export function mobileFileAddress(path: string): string {
  const convert = mobileRuntime()?.convertFileSrc;
  return typeof convert === "function" ? convert(path) : path;
}
