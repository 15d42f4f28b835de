// What kind of device the set-up runs on: an iPhone or iPad in a browser tab must first put the
// app on its home screen, or the browser may drop the shop's records after a few idle days.
export type DeviceKind = "android" | "ios" | "windows" | "other";

export function deviceKind(userAgent: string, maxTouchPoints = 0): DeviceKind {
  const ua = userAgent.toLowerCase();
  if (ua.includes("android")) return "android";
  if (/iphone|ipad|ipod/.test(ua) || (ua.includes("macintosh") && maxTouchPoints > 1)) return "ios";
  if (ua.includes("windows nt")) return "windows";
  return "other";
}

export function currentDeviceKind(): DeviceKind {
  const nav = (globalThis as { navigator?: Navigator }).navigator;
  return deviceKind(nav?.userAgent ?? "", nav?.maxTouchPoints ?? 0);
}
