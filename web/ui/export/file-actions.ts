// Saving or sharing an export file, on whatever host the page runs in.
import { saveBlob } from "../../native";
import { isMobileShell } from "../../native/host";
import { shareFile } from "../../native/share";

export { saveBlob };

/** Offered in the mobile shell, or where the browser can share a small CSV file. */
export function canShareFiles(): boolean {
  if (isMobileShell()) return true;
  try {
    const probe = new File(["a,b\r\n"], "test.csv", { type: "text/csv" });
    return typeof navigator.share === "function" && navigator.canShare?.({ files: [probe] }) === true;
  } catch {
    return false;
  }
}

/** "missing" when this host cannot share files; the person cancelling is not a failure. */
export async function shareBlob(blob: Blob, name: string, title: string): Promise<"shared" | "cancelled" | "missing"> {
  if (isMobileShell()) return shareFile(blob, name, title);
  const file = new File([blob], name, { type: blob.type });
  if (typeof navigator.share !== "function" || navigator.canShare?.({ files: [file] }) !== true) return "missing";
  try {
    await navigator.share({ files: [file], title });
    return "shared";
  } catch (e) {
    if (e instanceof DOMException && e.name === "AbortError") return "cancelled";
    throw e;
  }
}
