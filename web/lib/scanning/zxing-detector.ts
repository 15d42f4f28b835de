// The ZXing reader in the detector shape the camera sheet uses. Loaded as its own chunk, only on
// devices whose browser has no detector that reads EAN-13.
import { BrowserMultiFormatReader } from "@zxing/browser";
import { BarcodeFormat as ZxingFormat, DecodeHintType, NotFoundException } from "@zxing/library";
import type { BarcodeFormat, FrameDetector } from "./detector";

const ZXING_FORMATS: Record<BarcodeFormat, ZxingFormat> = {
  ean_13: ZxingFormat.EAN_13,
  ean_8: ZxingFormat.EAN_8,
  upc_a: ZxingFormat.UPC_A,
  upc_e: ZxingFormat.UPC_E,
  code_128: ZxingFormat.CODE_128,
  code_39: ZxingFormat.CODE_39,
  qr_code: ZxingFormat.QR_CODE,
};

export function zxingDetector(formats: BarcodeFormat[]): FrameDetector {
  const hints = new Map<DecodeHintType, unknown>([[DecodeHintType.POSSIBLE_FORMATS, formats.map((f) => ZXING_FORMATS[f])]]);
  const reader = new BrowserMultiFormatReader(hints);
  return {
    async detect(video) {
      try {
        const result = reader.decodeFromCanvas(BrowserMultiFormatReader.createCanvasFromMediaElement(video));
        return [{ rawValue: result.getText() }];
      } catch (error) {
        // No barcode in this frame is the usual answer, not a failure.
        if (error instanceof NotFoundException) return [];
        throw error;
      }
    },
  };
}
