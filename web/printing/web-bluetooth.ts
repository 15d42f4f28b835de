// Receipt printers reached through the browser's Web Bluetooth.
import { readPrinterSetting, savePrinterSetting } from "./printer-setting";

export const bluetoothPrinterServices = [
  "000018f0-0000-1000-8000-00805f9b34fb",
  "0000ffe0-0000-1000-8000-00805f9b34fb",
  "0000ff00-0000-1000-8000-00805f9b34fb",
  "49535343-fe7d-4ae5-8fa9-9fafd205e455",
  "e7810a71-73ae-499d-8c15-faa9aef0c3f2",
];

const PIECE = 100;

interface Characteristic {
  properties: { write?: boolean; writeWithoutResponse?: boolean };
  writeValueWithoutResponse?: (v: BufferSource) => Promise<void>;
  writeValueWithResponse?: (v: BufferSource) => Promise<void>;
  writeValue: (v: BufferSource) => Promise<void>;
}
interface GattServer {
  connected: boolean;
  connect(): Promise<GattServer>;
  disconnect(): void;
  getPrimaryServices(): Promise<Array<{ getCharacteristics(): Promise<Characteristic[]> }>>;
}
interface Device {
  name?: string;
  gatt?: GattServer;
}
interface Bluetooth {
  requestDevice(options: { acceptAllDevices: boolean; optionalServices: string[] }): Promise<Device>;
  getDevices?: () => Promise<Device[]>;
}

function bluetooth(): Bluetooth | undefined {
  return typeof navigator === "undefined" ? undefined : (navigator as unknown as { bluetooth?: Bluetooth }).bluetooth;
}

export function hasWebBluetooth(): boolean {
  return !!bluetooth();
}

let keptDevice: Device | undefined;
let keptChannel: Characteristic | undefined;

async function findChannel(device: Device): Promise<Characteristic> {
  if (!device.gatt) throw new Error("no_gatt");
  const server = device.gatt.connected ? device.gatt : await device.gatt.connect();
  for (const service of await server.getPrimaryServices()) {
    for (const c of await service.getCharacteristics()) {
      if (c.properties.writeWithoutResponse || c.properties.write) return c;
    }
  }
  throw new Error("no_write_channel");
}

export async function pairBluetoothPrinter(width: 32 | 48): Promise<string> {
  const bt = bluetooth();
  if (!bt) throw new Error("unsupported");
  const device = await bt.requestDevice({ acceptAllDevices: true, optionalServices: bluetoothPrinterServices });
  const channel = await findChannel(device);
  keptDevice = device;
  keptChannel = channel;
  const previous = await readPrinterSetting();
  const name = device.name || "Printer";
  await savePrinterSetting({ name, width, auto: previous?.auto ?? false, via: "web" });
  return name;
}

export async function forgetPrinter(): Promise<void> {
  try {
    if (keptDevice?.gatt?.connected) keptDevice.gatt.disconnect();
  } catch {
    // Already gone.
  }
  keptDevice = undefined;
  keptChannel = undefined;
  await savePrinterSetting(undefined);
}

export async function connectedChannel(): Promise<Characteristic> {
  if (keptDevice && keptChannel && keptDevice.gatt?.connected) return keptChannel;
  if (keptDevice) {
    keptChannel = await findChannel(keptDevice);
    return keptChannel;
  }
  const setting = await readPrinterSetting();
  let permitted: Device[] = [];
  try {
    permitted = (await bluetooth()?.getDevices?.()) ?? [];
  } catch {
    permitted = [];
  }
  // Only the printer the shop chose: a receipt never goes to some other permitted device.
  const device = permitted.find((d) => (d.name || "Printer") === setting?.name);
  if (!device) throw new Error("not_connected");
  keptDevice = device;
  keptChannel = await findChannel(device);
  return keptChannel;
}

const pause = (ms: number) => new Promise((r) => setTimeout(r, ms));

export async function writeWebBluetooth(bytes: Uint8Array): Promise<void> {
  const channel = await connectedChannel();
  for (let at = 0; at < bytes.length; at += PIECE) {
    const piece = bytes.slice(at, at + PIECE);
    if (channel.properties.writeWithoutResponse && channel.writeValueWithoutResponse) {
      await channel.writeValueWithoutResponse(piece);
      await pause(20);
    } else if (channel.writeValueWithResponse) {
      await channel.writeValueWithResponse(piece);
    } else {
      await channel.writeValue(piece);
    }
  }
}

/** Forgets the in-memory device, as a reload does. */
export function dropBluetoothStateForTests(): void {
  keptDevice = undefined;
  keptChannel = undefined;
}
