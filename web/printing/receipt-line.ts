/** One printable line of a narrow receipt: alignment, weight and spacing, no widths or fonts. */
export interface ReceiptImage {
  /** Dots; a multiple of 8. */
  width: number;
  height: number;
  /** Rows top to bottom, width / 8 bytes each, most significant bit leftmost, 1 = black. */
  bits: Uint8Array | number[];
}

export type BarcodeKind = "ean13" | "code128";

export interface ReceiptBarcode {
  kind: BarcodeKind;
  data: string;
}

export interface ReceiptLine {
  left: string;
  right?: string;
  bold?: boolean;
  center?: boolean;
  gapBefore?: boolean;
  image?: ReceiptImage;
  barcode?: ReceiptBarcode;
}
