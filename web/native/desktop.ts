// Calls into the desktop shell. Every desktop command goes through invokeDesktop.
import { desktopBridge } from "./host";

/** Resolves with the command's JSON result; rejects with its error token, or "unsupported" without the shell. */
export function invokeDesktop<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = desktopBridge();
  if (!bridge) return Promise.reject("unsupported");
  return bridge.invoke(command, args) as Promise<T>;
}

export interface AppInfo {
  name: string;
  code: number;
  platform: string;
}

export function getAppInfo(): Promise<AppInfo> {
  return invokeDesktop<AppInfo>("app_info");
}
