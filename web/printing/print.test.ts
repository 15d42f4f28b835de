import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { resetDbsForTests } from "../data/db";
import { readPrinterSetting, savePrinterSetting, type PrinterSetting } from "./printer-setting";
import { afterSalePlan, openDrawer, printAfterSale, printLines, sendToPrinter } from "./print";
import { pluginProblem } from "./plugin-printer";
import { dropBluetoothStateForTests, forgetPrinter, pairBluetoothPrinter, writeWebBluetooth } from "./web-bluetooth";
import { resetAbilitiesForTests } from "../native/abilities";

const desktop = { name: "Counter", width: 32, auto: true, drawer: true, via: "system" } as PrinterSetting;
const t = (k: string) => k;

function fakeDesktop() {
  const calls: Array<{ command: string; args: Record<string, unknown> }> = [];
  vi.stubGlobal("window", {
    tellimoroDesktop: {
      invoke: async (command: string, args: Record<string, unknown>) => {
        calls.push({ command, args });
        if (command === "abilities") return { level: 1, list: ["system-printer"] };
        return null;
      },
    },
  });
  const sent = () => calls.filter((c) => c.command.startsWith("printer_write")).map((c) => Buffer.from(String(c.args.data), "base64"));
  return { calls, sent };
}

beforeEach(async () => {
  await resetDbsForTests({ delete: true });
  resetAbilitiesForTests();
  dropBluetoothStateForTests();
});
afterEach(() => vi.unstubAllGlobals());

describe("after a sale", () => {
  it.each<[string, PrinterSetting | undefined, number, { print: boolean; drawer: boolean }]>([
    ["M-Pesa sale, auto print and drawer on: no pulse", desktop, 0, { print: true, drawer: false }],
    ["cash sale, auto print off, drawer on: pulse alone", { ...desktop, auto: false }, 500, { print: false, drawer: true }],
    ["no printer: nothing", undefined, 500, { print: false, drawer: false }],
    ["drawer switch absent counts as off", { ...desktop, drawer: undefined }, 500, { print: true, drawer: false }],
  ])("%s", (_n, setting, cash, plan) => expect(afterSalePlan(setting, cash)).toEqual(plan));

  it("sends the 5-byte pulse alone, or first in the receipt's job", async () => {
    const { sent } = fakeDesktop();
    await savePrinterSetting({ ...desktop, auto: false });
    expect(await printAfterSale("no-such-sale", 500, t, "en")).toBe(true);
    expect([...sent()[0]]).toEqual([0x1b, 0x70, 0x00, 0x19, 0xfa]);

    await printLines([{ left: "Shop" }], { drawer: true });
    expect([...sent()[1].subarray(0, 7)]).toEqual([0x1b, 0x70, 0x00, 0x19, 0xfa, 0x1b, 0x40]);
  });

  it("without a printer nothing goes out and printing says not_connected", async () => {
    const { calls } = fakeDesktop();
    expect(await printAfterSale("s1", 500, t, "en")).toBe(true);
    await expect(openDrawer()).rejects.toThrow("not_connected");
    expect(calls).toEqual([]);
  });
});

describe("transports", () => {
  it("a network printer without a port goes to 9100 from the desktop shell and from the plugin", async () => {
    const { calls } = fakeDesktop();
    await sendToPrinter({ name: "p", width: 48, auto: false, via: "network", host: "192.168.1.50" }, Uint8Array.of(1));
    expect(calls[0]).toMatchObject({ command: "printer_write_network", args: { host: "192.168.1.50", port: 9100, data: "AQ==" } });
    await expect(sendToPrinter({ name: "p", width: 48, auto: false, via: "network", host: "" }, Uint8Array.of(1))).rejects.toThrow("not_connected");

    vi.unstubAllGlobals();
    resetAbilitiesForTests();
    const writes: unknown[] = [];
    vi.stubGlobal("window", {});
    vi.stubGlobal("Capacitor", {
      isNativePlatform: () => true,
      Plugins: {
        ZembroNative: { abilities: async () => ({ level: 1, list: ["network-printer"] }) },
        ZembroPrinter: { writeNetwork: async (o: unknown) => void writes.push(o) },
      },
    });
    await sendToPrinter({ name: "p", width: 48, auto: false, via: "network", host: "10.0.0.9" }, Uint8Array.of(1));
    expect(writes).toEqual([{ host: "10.0.0.9", port: 9100, data: "AQ==" }]);
  });

  it.each([
    [{ code: "UNIMPLEMENTED" }, "unsupported"],
    [{ code: "none" }, "unsupported"],
    [{ code: "denied" }, "denied"],
    [{}, "unreachable"],
    ["boom", "unreachable"],
  ])("plugin error %j is %s", (error, word) => expect(pluginProblem(error)).toBe(word));
});

describe("Web Bluetooth", () => {
  function fakeBluetooth(devices: Array<{ name: string; writable: boolean }>) {
    const writes: Record<string, number[]> = {};
    const made = devices.map((d) => {
      writes[d.name] = [];
      const characteristic = {
        properties: { writeWithoutResponse: d.writable, write: false },
        writeValueWithoutResponse: async (v: Uint8Array) => void writes[d.name].push(v.length),
        writeValue: async () => {},
      };
      const gatt = {
        connected: false,
        async connect() {
          gatt.connected = true;
          return gatt;
        },
        disconnect() {
          gatt.connected = false;
        },
        getPrimaryServices: async () => [{ getCharacteristics: async () => (d.writable ? [characteristic] : []) }],
      };
      return { name: d.name, gatt };
    });
    vi.stubGlobal("navigator", { bluetooth: { requestDevice: async () => made[0], getDevices: async () => made } });
    return writes;
  }

  it("pairs, keeps auto, drops the rest, and writes a 250-byte job in pieces of 100", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout"] });
    try {
      const writes = fakeBluetooth([{ name: "BT-58", writable: true }]);
      await savePrinterSetting({ name: "old", width: 48, auto: true, drawer: true, via: "network", host: "h", port: 9 });
      expect(await pairBluetoothPrinter(32)).toBe("BT-58");
      expect(await readPrinterSetting()).toEqual({ name: "BT-58", width: 32, auto: true, via: "web" });
      const job = writeWebBluetooth(new Uint8Array(250));
      await vi.runAllTimersAsync();
      await job;
      expect(writes["BT-58"]).toEqual([100, 100, 50]);
    } finally {
      vi.useRealTimers();
    }
  });

  it("refuses a device without a writable channel and saves nothing", async () => {
    fakeBluetooth([{ name: "Speaker", writable: false }]);
    await expect(pairBluetoothPrinter(32)).rejects.toThrow("no_write_channel");
    expect(await readPrinterSetting()).toBeUndefined();
  });

  it("after a reload prints only on the permitted device of the saved name", async () => {
    const writes = fakeBluetooth([
      { name: "Other", writable: true },
      { name: "BT-58", writable: true },
    ]);
    await savePrinterSetting({ name: "BT-58", width: 32, auto: false, via: "web" });
    await writeWebBluetooth(new Uint8Array(10));
    expect(writes).toEqual({ Other: [], "BT-58": [10] });

    dropBluetoothStateForTests();
    await savePrinterSetting({ name: "Gone", width: 32, auto: false, via: "web" });
    await expect(writeWebBluetooth(new Uint8Array(10))).rejects.toThrow("not_connected");
    expect(writes.Other).toEqual([]);
    await forgetPrinter();
    expect(await readPrinterSetting()).toBeUndefined();
  });
});
