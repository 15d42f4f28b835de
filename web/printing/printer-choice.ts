// What the printer screens save: the desktop's system or network printer, the test receipt.
import type { ReceiptLine } from "./receipt-line";
import type { PrinterSetting } from "./printer-setting";

export type NetworkField = { host: string; port?: number } | { error: "port_range" } | null;

/**
 * Reads the network printer field: `host`, `host:port`, a bare IPv6 address, or `[ipv6]:port`.
 * Nothing for a blank host. A numeric port above 65535 is refused here rather than failing at
 * every print; any other port that is not a whole number above 0 is left out (9100 is used).
 */
export function parseNetworkField(text: string): NetworkField {
  const t = text.trim();
  let host: string;
  let portText: string | undefined;
  const bracketed = /^\[([^\]]*)\](?::(.*))?$/.exec(t);
  if (bracketed) {
    host = bracketed[1].trim();
    portText = bracketed[2];
  } else if ((t.match(/:/g) ?? []).length > 1) {
    host = t; // an IPv6 address without brackets has no port
  } else {
    [host, portText] = t.split(":");
  }
  if (!host) return null;
  if (portText !== undefined && /^\d+$/.test(portText.trim())) {
    const port = Number(portText.trim());
    if (port > 65535) return { error: "port_range" };
    if (port > 0) return { host, port };
  }
  return { host };
}

const DESKTOP_BASE = { width: 48 as const, auto: true, drawer: false };

/** A desktop save: the saved width, auto and drawer (or their defaults) with the chosen fields laid over. */
export function desktopSetting(saved: PrinterSetting | undefined, chosen: Pick<PrinterSetting, "name" | "via"> & Partial<PrinterSetting>): PrinterSetting {
  return {
    width: saved?.width ?? DESKTOP_BASE.width,
    auto: saved?.auto ?? DESKTOP_BASE.auto,
    drawer: saved?.drawer ?? DESKTOP_BASE.drawer,
    ...chosen,
  };
}

export function testReceiptLines(businessName: string | undefined, testLine: string, width: number, appName = "Tellimoro"): ReceiptLine[] {
  return [
    { left: businessName || appName, bold: true, center: true },
    { left: testLine, center: true, gapBefore: true },
    { left: "1234567890".repeat(Math.ceil(width / 10)).slice(0, width), gapBefore: true },
  ];
}

/** The message for a failed test print or drawer opening on the desktop screen. */
export function hardwareProblemKey(error: unknown): "hwProblemNotLocal" | "hwProblemUnreachable" {
  const text = typeof error === "string" ? error : error instanceof Error ? error.message : "";
  return text === "not_local" ? "hwProblemNotLocal" : "hwProblemUnreachable";
}
