import { afterEach, describe, expect, it } from "vitest";
import { nativeDetector } from "./detector";

class FakeDetector {
  static supported: string[] | Error | undefined;
  static getSupportedFormats?: () => Promise<string[]>;
  constructor(readonly options: { formats: string[] }) {}
  async detect() {
    return [];
  }
}

function offer(supported: string[] | Error | "unknown"): void {
  FakeDetector.getSupportedFormats =
    supported === "unknown" ? undefined : async () => (supported instanceof Error ? Promise.reject(supported) : supported);
  (globalThis as { BarcodeDetector?: unknown }).BarcodeDetector = FakeDetector;
}

afterEach(() => delete (globalThis as { BarcodeDetector?: unknown }).BarcodeDetector);

describe("choosing the browser's barcode detector", () => {
  it.each<[string, string[] | Error | "unknown", string[] | null]>([
    ["reads EAN-13 and more: only our formats, in our order", ["qr_code", "aztec", "ean_13", "code_128"], ["ean_13", "code_128", "qr_code"]],
    ["reads QR codes but not EAN-13: not used", ["qr_code", "code_128"], null],
    ["cannot say what it reads: all seven", "unknown", ["ean_13", "ean_8", "upc_a", "upc_e", "code_128", "code_39", "qr_code"]],
    ["fails to say: not used", new Error("nope"), null],
  ])("%s", async (_, supported, formats) => {
    offer(supported);
    const d = (await nativeDetector()) as FakeDetector | null;
    expect(d ? d.options.formats : null).toEqual(formats);
  });

  it("no detector in the browser", async () => {
    expect(await nativeDetector()).toBeNull();
  });
});
