// A sale's receipt as a message text or a picture, and sharing or saving that picture.
import { saveBlob } from "../native";
import { isMobileShell } from "../native/host";
import { shareFile } from "../native/share";
import { buildReceiptLines, documentLabel, type ReceiptData, type Translate } from "./receipt-lines";
import { drawReceiptImage } from "./receipt-image";
import { receiptText } from "./receipt-text";

export type ShareOutcome = "shared" | "cancelled" | "downloaded";

export function saleReceiptText(data: ReceiptData, t: Translate, language: string): string {
  return receiptText(buildReceiptLines(data, t, language));
}

export function saleReceiptImage(data: ReceiptData, t: Translate, language: string): Promise<Blob> {
  return drawReceiptImage(buildReceiptLines(data, t, language));
}

export async function shareImageFile(image: Blob, fileName: string, title: string): Promise<ShareOutcome> {
  // The phone's own share sheet: the page's web share is not offered inside the mobile shell.
  if (isMobileShell()) return shareFile(image, fileName, title);
  const file = typeof File === "function" ? new File([image], fileName, { type: "image/png" }) : undefined;
  const nav = typeof navigator === "undefined" ? undefined : navigator;
  if (file && nav?.share && nav.canShare?.({ files: [file] })) {
    try {
      await nav.share({ files: [file], title });
      return "shared";
    } catch (e) {
      if (e instanceof DOMException && e.name === "AbortError") return "cancelled";
      throw e;
    }
  }
  // A download that was not really saved is a failure, never reported as done.
  if (!(await saveBlob(image, fileName))) throw new Error("Could not save the picture");
  return "downloaded";
}

export async function shareReceiptImage(data: ReceiptData, t: Translate, language: string): Promise<ShareOutcome> {
  const image = await saleReceiptImage(data, t, language);
  return shareImageFile(image, `${data.sale.number}.png`, `${documentLabel(data, t)} ${data.sale.number}`);
}
