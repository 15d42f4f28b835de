// What the host offers beyond the browser. Asked for once per page; the answer then stays.
import { useEffect, useSyncExternalStore } from "react";
import { invokeDesktop } from "./desktop";
import { isDesktopShell, isMobileShell } from "./host";
import { callMobilePlugin } from "./mobile";

export interface Abilities {
  level: number;
  list: ReadonlySet<string>;
  installer: string;
}

const NONE: Abilities = Object.freeze({ level: 0, list: new Set<string>(), installer: "" });
const MOBILE_FALLBACK: Abilities = Object.freeze({
  level: 1,
  list: new Set(["print", "contacts", "speech", "window-color"]),
  installer: "",
});

let asked: Promise<Abilities> | null = null;
let known: Abilities | undefined;
const listeners = new Set<() => void>();

function read(answer: unknown, withInstaller: boolean): Abilities | null {
  if (!answer || typeof answer !== "object") return null;
  const { level, list, installer } = answer as { level?: unknown; list?: unknown; installer?: unknown };
  if (typeof level !== "number" || !Array.isArray(list)) return null;
  return {
    level,
    list: new Set(list.filter((name): name is string => typeof name === "string")),
    installer: withInstaller && typeof installer === "string" ? installer : "",
  };
}

async function ask(): Promise<Abilities> {
  if (isDesktopShell()) {
    try {
      return read(await invokeDesktop("abilities"), false) ?? NONE;
    } catch {
      return NONE;
    }
  }
  if (isMobileShell()) {
    try {
      return read(await callMobilePlugin("ZembroNative", "abilities"), true) ?? MOBILE_FALLBACK;
    } catch {
      return MOBILE_FALLBACK;
    }
  }
  return NONE;
}

export function getAbilities(): Promise<Abilities> {
  asked ??= ask().then((abilities) => {
    known = abilities;
    for (const listener of [...listeners]) listener();
    return abilities;
  });
  return asked;
}

export async function hasAbility(name: string): Promise<boolean> {
  return (await getAbilities()).list.has(name);
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The abilities once loaded; nothing before. */
export function useAbilities(): Abilities | undefined {
  const abilities = useSyncExternalStore(subscribe, () => known, () => undefined);
  useEffect(() => {
    void getAbilities();
  }, []);
  return abilities;
}

export function resetAbilitiesForTests(): void {
  asked = null;
  known = undefined;
}
