// A stand-in for the mobile shell's runtime in tests: plugins answer from the given functions,
// listeners are kept so a test can fire the shell's events.
import { vi } from "vitest";

type Op = (options?: unknown) => unknown;

export interface FakeRuntime {
  calls: { plugin: string; op: string; options: unknown }[];
  fire(plugin: string, event: string, data?: unknown): void;
  listening(plugin: string, event: string): number;
}

export function installFakeRuntime(plugins: Record<string, Record<string, Op>>, abilities: string[] = []): FakeRuntime {
  const calls: FakeRuntime["calls"] = [];
  const listeners: { plugin: string; event: string; fn: (data: unknown) => void }[] = [];
  const built: Record<string, Record<string, Op>> = {};
  const all = { ...plugins, ZembroNative: { abilities: () => ({ level: 2, list: abilities, installer: "" }), ...plugins.ZembroNative } };
  for (const [plugin, ops] of Object.entries(all)) {
    built[plugin] = {
      addListener: ((event: string, fn: (data: unknown) => void) => {
        const entry = { plugin, event, fn };
        listeners.push(entry);
        return Promise.resolve({ remove: () => listeners.splice(listeners.indexOf(entry), 1) });
      }) as Op,
    };
    for (const [op, fn] of Object.entries(ops as Record<string, Op>)) {
      built[plugin][op] = vi.fn((options?: unknown) => {
        if (op !== "abilities") calls.push({ plugin, op, options });
        return Promise.resolve(fn(options));
      });
    }
  }
  (globalThis as Record<string, unknown>).Capacitor = {
    isNativePlatform: () => true,
    convertFileSrc: (path: string) => `http://localhost/_capacitor_file_${path}`,
    Plugins: built,
  };
  return {
    calls,
    fire: (plugin, event, data) => {
      for (const l of listeners.filter((x) => x.plugin === plugin && x.event === event)) l.fn(data);
    },
    listening: (plugin, event) => listeners.filter((x) => x.plugin === plugin && x.event === event).length,
  };
}

export function removeFakeRuntime(): void {
  delete (globalThis as Record<string, unknown>).Capacitor;
}
