// The receipt printer page: the counter hardware in the desktop program, Bluetooth printers elsewhere.
import { lazy, Suspense } from "react";
import { isDesktopShell } from "../native";
import { PrinterScreen } from "../ui/printing/PrinterScreen";
import "../ui/printing/printing.css";

// Only the desktop program needs the hardware screen, so it is loaded only there.
const HardwareScreen = lazy(() => import("../ui/printing/HardwareScreen").then((m) => ({ default: m.HardwareScreen })));

export default function PrinterPage() {
  if (!isDesktopShell()) return <PrinterScreen />;
  return (
    <Suspense fallback={null}>
      <HardwareScreen />
    </Suspense>
  );
}
