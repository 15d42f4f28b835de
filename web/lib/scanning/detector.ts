// Which barcode detector reads camera frames: the browser's own where it reads EAN-13, else
// ZXing's WebAssembly reader, loaded at first use and shared by every caller.

export const BARCODE_FORMATS = ["ean_13", "ean_8", "upc_a", "upc_e", "code_128", "code_39", "qr_code"] as const;
export type BarcodeFormat = (typeof BARCODE_FORMATS)[number];

export interface DetectedBarcode {
  rawValue: string;
}

/** What the camera sheet asks of a detector: the barcodes in the video's current frame. */
export interface FrameDetector {
  detect(source: HTMLVideoElement): Promise<DetectedBarcode[]>;
}

interface NativeDetectorClass {
  new (options: { formats: string[] }): FrameDetector;
  getSupportedFormats?: () => Promise<string[]>;
}

function nativeClass(): NativeDetectorClass | undefined {
  return (globalThis as { BarcodeDetector?: NativeDetectorClass }).BarcodeDetector;
}

/** The browser's detector for the formats it reads, when EAN-13 is among them; else null. */
export async function nativeDetector(): Promise<FrameDetector | null> {
  try {
    const Detector = nativeClass();
    if (!Detector) return null;
    const supported = Detector.getSupportedFormats ? await Detector.getSupportedFormats() : [...BARCODE_FORMATS];
    const formats = BARCODE_FORMATS.filter((f) => supported.includes(f));
    if (!formats.includes("ean_13")) return null;
    return new Detector({ formats });
  } catch {
    return null;
  }
}

let fallbackLoad: Promise<FrameDetector> | null = null;

/** The ZXing reader behind the detector shape; a failed load is forgotten so the next use tries again. */
export function fallbackDetector(): Promise<FrameDetector> {
  fallbackLoad ??= import("./zxing-detector")
    .then((m) => m.zxingDetector([...BARCODE_FORMATS]))
    .catch((error: unknown) => {
      fallbackLoad = null;
      throw error;
    });
  return fallbackLoad;
}

/** A detector for the camera sheet, or null when none can be had. */
export async function getDetector(): Promise<FrameDetector | null> {
  const native = await nativeDetector();
  if (native) return native;
  try {
    return await fallbackDetector();
  } catch {
    return null;
  }
}

/**
 * Readies the fallback reader ahead of the first scan, when online and the browser cannot read
 * EAN-13 itself: its code is loaded and its WebAssembly file fetched once, so that both are in
 * the browser's cache. The reader itself is set up when the camera sheet first asks for it.
 */
export async function warmScanner(): Promise<void> {
  try {
    if (globalThis.navigator?.onLine === false) return;
    if (await nativeDetector()) return;
    const { ZXING_WASM_URL } = await import("./zxing-detector");
    const answer = await fetch(ZXING_WASM_URL);
    await answer.arrayBuffer();
  } catch {
    // the sheet loads it again when it opens
  }
}

/** Test hook: forgets a loaded fallback reader. */
export function forgetFallbackDetector(): void {
  fallbackLoad = null;
}
