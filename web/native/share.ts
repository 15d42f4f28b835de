// Files out through the phone's share sheet, and what other apps share into the app (the
// mobile shell's share target).
import { hasAbility } from "./abilities";
import { blobToBase64 } from "./files";
import { isMobileShell } from "./host";
import { callMobilePlugin, mobileFileAddress, onMobileEvent } from "./mobile";

const NATIVE = "ZembroNative";

/**
 * The name a shared file is written under: only its last part, with anything that could
 * climb out of the share folder or name another folder taken out.
 */
export function shareFileName(name: string): string {
  const last = String(name ?? "").split(/[\\/]/).pop() ?? "";
  const clean = last.replace(/[\u0000-\u001f:*?"<>|]/g, "").replace(/^\.+/, "").trim();
  return clean || "file";
}

/** Shares a file from the mobile shell's share sheet; fails with "Not in the store app" elsewhere. */
export async function shareFile(blob: Blob, name: string, title: string): Promise<"shared" | "cancelled"> {
  if (!isMobileShell()) throw new Error("Not in the store app");
  const written = await callMobilePlugin<{ uri?: string }>("Filesystem", "writeFile", {
    path: `share/${shareFileName(name)}`,
    data: await blobToBase64(blob),
    directory: "CACHE",
    recursive: true,
  });
  try {
    await callMobilePlugin("Share", "share", { title, files: [written?.uri], dialogTitle: title });
    return "shared";
  } catch (error) {
    const message = error instanceof Error ? error.message : String((error as { message?: unknown })?.message ?? error);
    if (/cancel/i.test(message)) return "cancelled";
    throw error;
  }
}

// ---- share target -------------------------------------------------------------------------

export interface ShareTargets {
  text: boolean;
  image: boolean;
}
export type SharedItem = { kind: "text"; text: string } | { kind: "image"; path: string };

const NOTHING: ShareTargets = { text: false, image: false };

async function shareTargetOn(): Promise<boolean> {
  return isMobileShell() && (await hasAbility("share-target"));
}

export async function announceShareTargets(targets: ShareTargets): Promise<void> {
  try {
    if (await shareTargetOn()) await callMobilePlugin(NATIVE, "setShareTargets", { text: targets.text, image: targets.image });
  } catch {
    // the shell keeps what it offered before
  }
}

export async function readShareTargets(): Promise<ShareTargets> {
  try {
    if (!(await shareTargetOn())) return NOTHING;
    const answer = await callMobilePlugin<Partial<ShareTargets>>(NATIVE, "getShareTargets");
    return { text: answer?.text === true, image: answer?.image === true };
  } catch {
    return NOTHING;
  }
}

/** The item waiting in the shell, taken (so it is handed over once); nothing when none. */
export async function takeSharedItem(): Promise<SharedItem | null> {
  try {
    if (!(await shareTargetOn())) return null;
    const item = await callMobilePlugin<{ kind?: unknown; text?: unknown; path?: unknown }>(NATIVE, "takeShared");
    if (item?.kind === "text" && typeof item.text === "string" && item.text) return { kind: "text", text: item.text };
    if (item?.kind === "image" && typeof item.path === "string" && item.path) return { kind: "image", path: item.path };
    return null;
  } catch {
    return null;
  }
}

/** Calls back whenever the shell says an item was shared; answers how to stop listening. */
export async function onShared(listener: () => void): Promise<() => void> {
  try {
    if (!(await shareTargetOn())) return () => {};
    const handle = await onMobileEvent(NATIVE, "shared", () => listener());
    return () => void Promise.resolve(handle.remove?.()).catch(() => undefined);
  } catch {
    return () => {};
  }
}

/** A shared picture as a blob, fetched through the shell's address for its file. */
export async function readSharedImage(path: string): Promise<Blob> {
  const response = await fetch(mobileFileAddress(path));
  if (!response.ok) throw new Error("Could not read the shared picture");
  return response.blob();
}

let pendingImage: Blob | null = null;

export function setPendingShareImage(image: Blob | null): void {
  pendingImage = image;
}

/** The shared picture waiting for the import page, handed over once. */
export function takePendingShareImage(): Blob | null {
  const image = pendingImage;
  pendingImage = null;
  return image;
}
