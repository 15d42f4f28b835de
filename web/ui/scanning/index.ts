// The camera side of scanning for screens: the scan button and the camera sheet.
export { BarcodeScanner } from "./BarcodeScanner";
export { ScanButton, useScanningOn } from "./ScanButton";
