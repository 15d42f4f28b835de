// A receipt as a chat message: one text per line, bold between asterisks, gaps as empty lines.
import type { ReceiptLine } from "./receipt-line";

export function receiptText(lines: ReceiptLine[]): string {
  return lines
    .map((line) => {
      let text = line.right ? `${line.left}: ${line.right}` : line.left;
      if (line.bold) text = `*${text.trim()}*`;
      return line.gapBefore ? `\n${text}` : text;
    })
    .join("\n");
}
