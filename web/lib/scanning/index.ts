// Reading barcodes: keyboard-wedge scanners on every screen, and the camera's detector choice.
export * from "./wedge";
export { BARCODE_FORMATS, getDetector, nativeDetector, warmScanner, type BarcodeFormat, type DetectedBarcode, type FrameDetector } from "./detector";
export { useWedgeScans } from "./use-wedge-scans";
