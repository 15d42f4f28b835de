// The device's receipt printer: the meta entry `printer` of the shop database.
import { deleteMeta, getMeta, setMeta } from "../data/db";

export type PrinterVia = "system" | "network" | "native" | "web";

export interface PrinterSetting {
  name: string;
  width: 32 | 48;
  auto: boolean;
  drawer?: boolean;
  via: PrinterVia;
  address?: string;
  host?: string;
  port?: number;
}

export async function readPrinterSetting(): Promise<PrinterSetting | undefined> {
  const value = await getMeta<PrinterSetting>("printer");
  return value && typeof value === "object" ? value : undefined;
}

/** Every change writes the whole record; nothing means "no printer". */
export async function savePrinterSetting(setting: PrinterSetting | undefined): Promise<void> {
  if (setting) await setMeta("printer", setting);
  else await deleteMeta("printer");
}
