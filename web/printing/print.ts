// Printing receipts on the device's one receipt printer, whatever carries the bytes.
import { bytesToBase64, hasAbility, invokeDesktop, isDesktopShell, isMobileShell } from "../native";
import { callMobilePlugin } from "../native/mobile";
import { drawerPulse, encodeEscPos, joinBytes } from "./escpos";
import { loadReceiptData } from "./receipt-data";
import { buildReceiptLines, type Translate } from "./receipt-lines";
import type { ReceiptLine } from "./receipt-line";
import { readPrinterSetting, type PrinterSetting } from "./printer-setting";
import { writeThroughPlugin } from "./plugin-printer";
import { hasWebBluetooth, writeWebBluetooth } from "./web-bluetooth";

export async function sendToPrinter(printer: PrinterSetting, bytes: Uint8Array): Promise<void> {
  switch (printer.via) {
    case "system":
      await invokeDesktop("printer_write", { name: printer.name, data: bytesToBase64(bytes) });
      return;
    case "network":
      if (!printer.host) throw new Error("not_connected");
      if (isDesktopShell()) {
        await invokeDesktop("printer_write_network", { host: printer.host, port: printer.port ?? 9100, data: bytesToBase64(bytes) });
      } else {
        await writeThroughPlugin({ kind: "network", host: printer.host, ...(printer.port ? { port: printer.port } : {}) }, bytes);
      }
      return;
    case "native":
      if (!printer.address) throw new Error("not_connected");
      await writeThroughPlugin({ kind: "bluetooth", address: printer.address }, bytes);
      return;
    default:
      await writeWebBluetooth(bytes);
  }
}

async function requireSetting(): Promise<PrinterSetting> {
  const setting = await readPrinterSetting();
  if (!setting) throw new Error("not_connected");
  return setting;
}

export async function printLines(lines: ReceiptLine[], options: { drawer?: boolean } = {}): Promise<void> {
  const setting = await requireSetting();
  const receipt = encodeEscPos(lines, setting.width);
  await sendToPrinter(setting, options.drawer ? joinBytes(drawerPulse(), receipt) : receipt);
}

export async function openDrawer(): Promise<void> {
  await sendToPrinter(await requireSetting(), drawerPulse());
}

export function afterSalePlan(setting: PrinterSetting | undefined, cash: number): { print: boolean; drawer: boolean } {
  if (!setting) return { print: false, drawer: false };
  return { print: setting.auto === true, drawer: setting.drawer === true && cash > 0 };
}

export async function printSale(id: string, t: Translate, language: string, options: { drawer?: boolean } = {}): Promise<boolean> {
  try {
    const data = await loadReceiptData(id);
    if (!data) return false;
    await printLines(buildReceiptLines(data, t, language), options);
    return true;
  } catch {
    return false;
  }
}

export async function printAfterSale(id: string, cash: number, t: Translate, language: string): Promise<boolean> {
  try {
    const plan = afterSalePlan(await readPrinterSetting(), cash);
    if (plan.print) return await printSale(id, t, language, { drawer: plan.drawer });
    if (!plan.drawer) return true;
    await openDrawer();
    return true;
  } catch {
    return false;
  }
}

export async function canPrint(): Promise<boolean> {
  return isDesktopShell() || (await hasAbility("bluetooth-printer")) || hasWebBluetooth();
}

/** Printing is offered in the desktop shell, and elsewhere while the feature `bluetooth_print` is on. */
export function printingOffered(featureOn: (key: string) => boolean): boolean {
  return isDesktopShell() || featureOn("bluetooth_print");
}

export function printPage(): void {
  if (isMobileShell()) {
    callMobilePlugin("ZembroNative", "print", { name: document.title || "Tellimoro" }).catch(() => {});
    return;
  }
  window.print();
}

export interface SystemPrinterEntry {
  name: string;
  default: boolean;
}

/** The printers installed on this computer, default first; none when they cannot be listed. */
export async function listPrinters(): Promise<SystemPrinterEntry[]> {
  try {
    const list = await invokeDesktop<SystemPrinterEntry[]>("printers_list");
    return Array.isArray(list) ? list : [];
  } catch {
    return [];
  }
}
