// Saving files and the base64 forms of bytes that native calls carry.
import { hasAbility } from "./abilities";
import { isDesktopShell, isMobileShell } from "./host";
import { callMobilePlugin } from "./mobile";

/** The desktop shell tells the page how each download it saved ended. */
export const DOWNLOAD_EVENT = "tellimoro-download";
export interface DownloadReport {
  name: string; // the file name the page asked for
  file: string; // the name it was saved under in the Downloads folder
  saved: boolean;
}

const REPORT_WAIT_MS = 60_000;

function clickDownload(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.rel = "noopener";
  link.style.display = "none";
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}

// Saves started by this page that wait for the shell's report, oldest first.
const waiting: { name: string; done: (saved: boolean) => void }[] = [];
let listening = false;

function waitForReport(fileName: string): Promise<boolean> {
  if (!listening) {
    listening = true;
    window.addEventListener(DOWNLOAD_EVENT, (event) => {
      const report = (event as CustomEvent<DownloadReport>).detail;
      if (!report || waiting.length === 0) return;
      const at = Math.max(0, waiting.findIndex((w) => w.name === report.name));
      waiting.splice(at, 1)[0].done(report.saved === true);
    });
  }
  return new Promise<boolean>((resolve) => {
    const entry = {
      name: fileName,
      done: (saved: boolean) => {
        clearTimeout(timer);
        resolve(saved);
      },
    };
    // A download the shell never reports (refused before it started) is not saved.
    const timer = setTimeout(() => {
      const at = waiting.indexOf(entry);
      if (at >= 0) waiting.splice(at, 1);
      resolve(false);
    }, REPORT_WAIT_MS);
    waiting.push(entry);
  });
}

/** True only when the file was saved (in the desktop shell: once it is really in the Downloads folder). */
export async function saveBlob(blob: Blob, fileName: string): Promise<boolean> {
  if (isMobileShell()) {
    try {
      if (!(await hasAbility("save-file"))) return false;
      const answer = await callMobilePlugin<{ saved?: unknown }>("ZembroNative", "saveFile", {
        name: fileName,
        mime: blob.type || "application/octet-stream",
        data: await blobToBase64(blob),
      });
      return answer?.saved === true;
    } catch {
      return false;
    }
  }
  if (isDesktopShell()) {
    const report = waitForReport(fileName);
    clickDownload(blob, fileName);
    return report;
  }
  clickDownload(blob, fileName);
  return true;
}

export function bytesToBase64(bytes: Uint8Array): string {
  let text = "";
  for (let at = 0; at < bytes.length; at += 32_768) {
    text += String.fromCharCode(...bytes.subarray(at, at + 32_768));
  }
  return btoa(text);
}

export function blobToBase64(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const url = String(reader.result ?? "");
      resolve(url.slice(url.indexOf(",") + 1));
    };
    reader.onerror = () => reject(reader.error ?? "Could not read the file");
    reader.readAsDataURL(blob);
  });
}
