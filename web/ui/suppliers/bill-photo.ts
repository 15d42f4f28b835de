// Reading a bill from a photo is the photo-reading work's (it needs the shop's assistant on the
// backend). Until that lands no reader is offered, so the purchase screen shows no photo button;
// that work replaces this function with the real reader.
import type { BillReading } from "../../lib/purchasing";

export function useBillReader(): ((photo: File) => Promise<BillReading>) | null {
  return null;
}
