// A receipt as a 640-pixel-wide PNG picture.
import type { ReceiptLine } from "./receipt-line";

const WIDTH = 640;
const LINE = 34;
const GAP = 16;
const FAMILY = 'system-ui, -apple-system, "Segoe UI", Roboto, sans-serif';

export function receiptImageSize(lines: ReceiptLine[]): { width: number; height: number } {
  const gaps = lines.filter((l) => l.gapBefore).length;
  return { width: WIDTH, height: 64 + LINE * lines.length + GAP * gaps };
}

export async function drawReceiptImage(lines: ReceiptLine[]): Promise<Blob> {
  const { width, height } = receiptImageSize(lines);
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext("2d");
  if (!ctx) throw new Error("Canvas is not available");
  ctx.fillStyle = "#ffffff";
  ctx.fillRect(0, 0, width, height);
  ctx.fillStyle = "#111827";
  ctx.textBaseline = "middle";
  let y = 49;
  for (const line of lines) {
    if (line.gapBefore) y += GAP;
    ctx.font = `${line.bold ? "bold " : ""}24px ${FAMILY}`;
    if (line.center) {
      ctx.textAlign = "center";
      ctx.fillText(line.left, 320, y, 576);
    } else {
      ctx.textAlign = "left";
      ctx.fillText(line.left, 32, y, line.right ? 396 : 576);
      if (line.right) {
        ctx.textAlign = "right";
        ctx.fillText(line.right, 608, y);
      }
    }
    y += LINE;
  }
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/png"));
  if (!blob) throw new Error("Could not draw receipt");
  return blob;
}
