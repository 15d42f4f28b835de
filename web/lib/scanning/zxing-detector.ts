// ZXing compiled to WebAssembly, behind the barcode-detector shape the camera sheet uses. Loaded
// as its own chunk, only on devices whose browser has no detector that reads EAN-13. Its .wasm
// file is one of the bundle's own files: the library would fetch it from a public CDN, which an
// offline shop cannot reach and the desktop program must not depend on.
import { BarcodeDetector, prepareZXingModule } from "barcode-detector/ponyfill";
import wasmFile from "zxing-wasm/reader/zxing_reader.wasm?url";
import type { BarcodeFormat, FrameDetector } from "./detector";
import { printedDigits } from "./printed-digits";

/** The address of the reader's WebAssembly file in the bundle. */
export const ZXING_WASM_URL = wasmFile;

/** The reader set up from the bundle's file; fails when that file cannot be had. */
export async function zxingDetector(formats: BarcodeFormat[]): Promise<FrameDetector> {
  const wasm = new URL(wasmFile, globalThis.location?.href).href;
  await prepareZXingModule({
    overrides: { locateFile: (path: string, prefix: string) => (path.endsWith(".wasm") ? wasm : prefix + path) },
    fireImmediately: true,
  });
  const detector = new BarcodeDetector({ formats });
  return {
    async detect(video) {
      return (await detector.detect(video)).map((found) => ({ rawValue: printedDigits(found.format, found.rawValue) }));
    },
  };
}
