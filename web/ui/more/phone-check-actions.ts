// What the phone check page tries in the mobile app. Each try answers a line of text for the
// page's list; nothing here throws.
import { bytesToBase64 } from "../../native/files";
import { callMobilePlugin } from "../../native/mobile";
import { fingerprintConfirm } from "../../data/pin";
import { encodeEscPos } from "../../printing/escpos";
import { listPluginPrinters, openPrinterSettings, writeThroughPlugin, type PluginDevice, type PluginTarget } from "../../printing/plugin-printer";
import { testReceiptLines } from "../../printing/printer-choice";

export const CHECK_RECEIPT_WIDTH = 32;
const SMS_WAIT_MS = 300_000;

function said(error: unknown): string {
  if (typeof error === "string") return error;
  if (error instanceof Error) return error.message;
  try {
    return JSON.stringify(error);
  } catch {
    return "error";
  }
}

async function attempt(what: string, run: () => Promise<string>): Promise<string> {
  try {
    return `${what}: ${await run()}`;
  } catch (error) {
    return `${what} failed: ${said(error)}`;
  }
}

const native = <T>(operation: string, options?: unknown) => callMobilePlugin<T>("ZembroNative", operation, options);

export const tryFingerprint = () => attempt("Fingerprint", () => fingerprintConfirm("Phone check", "Cancel"));

export async function pairedPrinters(): Promise<{ line: string; devices: PluginDevice[] }> {
  try {
    const { on, devices } = await listPluginPrinters();
    return { line: `Bluetooth ${on ? "on" : "off"}, ${devices.length} paired`, devices };
  } catch (error) {
    return { line: `Paired printers failed: ${said(error)}`, devices: [] };
  }
}

export function printTest(target: PluginTarget, label: string): Promise<string> {
  return attempt(`Print to ${label}`, async () => {
    const bytes = encodeEscPos(testReceiptLines("Tellimoro", "Phone check", CHECK_RECEIPT_WIDTH), CHECK_RECEIPT_WIDTH);
    await writeThroughPlugin(target, bytes);
    return "sent";
  });
}

export const openBluetoothSettings = () => attempt("Bluetooth settings", async () => (await openPrinterSettings(), "opened"));

export const scanBarcode = () =>
  attempt("Scan", async () => {
    const r = await native<{ cancelled?: boolean; code?: string }>("scanCode");
    return r?.cancelled ? "cancelled" : String(r?.code ?? "");
  });

export const saveTestFile = () =>
  attempt("Save file", async () => {
    const data = bytesToBase64(new TextEncoder().encode("Tellimoro phone check\n"));
    const r = await native<{ saved?: boolean }>("saveFile", { name: "tellimoro-check.txt", mime: "text/plain", data });
    return r?.saved ? "saved" : "not saved";
  });

export const waitForSmsCode = () =>
  attempt("SMS code", async () => {
    const wait = new Promise<never>((_, reject) => setTimeout(() => reject("no message within 5 minutes"), SMS_WAIT_MS));
    const r = await Promise.race([native<{ received?: boolean; message?: string; reason?: string }>("waitForSms", {}), wait]);
    return r?.received ? String(r.message ?? "") : String(r?.reason ?? "nothing received");
  });

export const trySecureStore = () =>
  attempt("Locked box", async () => {
    const key = "tellimoro.phone-check";
    const value = `check-${Date.now()}`;
    await native("secureSet", { key, value });
    const back = await native<{ value?: string }>("secureGet", { key });
    await native("secureRemove", { key });
    return back?.value === value ? "written, read back and removed" : "read back something else";
  });

export const tryLocation = () =>
  attempt(
    "Location",
    () =>
      new Promise<string>((resolve, reject) => {
        if (!navigator.geolocation) return reject("no location on this phone");
        navigator.geolocation.getCurrentPosition(
          (p) => resolve(`${p.coords.latitude.toFixed(5)}, ${p.coords.longitude.toFixed(5)} (±${Math.round(p.coords.accuracy)} m)`),
          (e) => reject(e.message || `error ${e.code}`),
          { timeout: 20_000, maximumAge: 60_000 },
        );
      }),
  );

export const tryVibration = () => attempt("Vibration", async () => (navigator.vibrate?.(200) ? "done" : "not offered"));

export const setKeepAwake = (on: boolean) => attempt(on ? "Keep screen on" : "Screen may sleep", async () => (await native("setKeepAwake", { on }), "done"));

export const setShareTargets = (targets: { text: boolean; image: boolean }) =>
  attempt(`Share targets text ${targets.text ? "on" : "off"}, picture ${targets.image ? "on" : "off"}`, async () => (await native("setShareTargets", targets), "done"));
