// Local and push notifications of the mobile shell. Every call first asks for the host's
// ability and answers its fall-back (false, nothing) on any failure of the shell.
import { hasAbility } from "./abilities";
import { isMobileShell } from "./host";
import { callMobilePlugin, onMobileEvent } from "./mobile";

const LOCAL = "LocalNotifications";
const PUSH = "PushNotifications";
const PUSH_WAIT_MS = 20_000;

export interface AppNotification {
  id: number;
  title: string;
  body: string;
  channel?: string;
  /** Epoch ms; shown at once when not given. */
  at?: number;
  /** The app path a tap opens. */
  open?: string;
}

async function may(ability: string): Promise<boolean> {
  return isMobileShell() && (await hasAbility(ability));
}

async function permission(plugin: string, ask: boolean): Promise<boolean> {
  const state = (await callMobilePlugin<{ display?: string; receive?: string }>(plugin, "checkPermissions")) ?? {};
  let value = state.display ?? state.receive;
  if (value !== "granted" && value !== "denied" && ask) {
    const asked = (await callMobilePlugin<{ display?: string; receive?: string }>(plugin, "requestPermissions")) ?? {};
    value = asked.display ?? asked.receive;
  }
  return value === "granted";
}

/** Whether the app may show notifications; asks the user only when allowed and not yet decided. */
export async function notificationPermission(askAllowed: boolean): Promise<boolean> {
  try {
    return (await may("notifications")) && (await permission(LOCAL, askAllowed));
  } catch {
    return false;
  }
}

export async function createNotificationChannel(id: string, name: string, description: string): Promise<void> {
  try {
    if (!(await may("notifications"))) return;
    await callMobilePlugin(LOCAL, "createChannel", { id, name, description, importance: 3 });
  } catch {
    // the channel stays the shell's default
  }
}

/** Schedules the notifications when the user has already allowed them (it never asks); true when scheduled. */
export async function scheduleNotifications(list: AppNotification[]): Promise<boolean> {
  try {
    if (list.length === 0 || !(await notificationPermission(false))) return false;
    await callMobilePlugin(LOCAL, "schedule", {
      notifications: list.map((n) => ({
        id: n.id,
        title: n.title,
        body: n.body,
        ...(n.channel ? { channelId: n.channel } : {}),
        ...(n.at !== undefined ? { schedule: { at: new Date(n.at), allowWhileIdle: true, exact: false } } : {}),
        ...(n.open !== undefined ? { extra: { open: n.open } } : {}),
      })),
    });
    return true;
  } catch {
    return false;
  }
}

export async function cancelNotifications(ids: number[]): Promise<void> {
  try {
    if (ids.length === 0 || !(await may("notifications"))) return;
    await callMobilePlugin(LOCAL, "cancel", { notifications: ids.map((id) => ({ id })) });
  } catch {
    // a notice that cannot be cancelled shows once more
  }
}

/** The push registration token, or nothing (no ability, no permission, an error, or no answer within 20 s). */
export async function registerPush(): Promise<string | null> {
  try {
    if (!(await may("push")) || !(await permission(PUSH, true))) return null;
  } catch {
    return null;
  }
  return new Promise((resolve) => {
    const handles: Promise<{ remove?: () => unknown }>[] = [];
    let settled = false;
    const done = (token: string | null) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      for (const h of handles) void h.then((x) => x.remove?.()).catch(() => undefined);
      resolve(token);
    };
    const timer = setTimeout(() => done(null), PUSH_WAIT_MS);
    handles.push(onMobileEvent<{ value?: unknown }>(PUSH, "registration", (e) => done(typeof e?.value === "string" ? e.value : null)));
    handles.push(onMobileEvent(PUSH, "registrationError", () => done(null)));
    for (const h of handles) h.catch(() => done(null));
    callMobilePlugin(PUSH, "register").catch(() => done(null));
  });
}
