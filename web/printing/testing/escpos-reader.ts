// A small ESC/POS reader for tests: plays a byte stream the way a receipt printer would
// and returns what lands on the paper, line by line.
export interface PaperLine {
  text: string;
  bold: boolean;
  center: boolean;
  /** "text", "barcode" (text holds its data) or "image" (text holds "WxH"). */
  kind: "text" | "barcode" | "image";
}

export interface Paper {
  lines: PaperLine[];
  cut: boolean;
  drawerPulses: number;
}

export function readEscPos(bytes: Uint8Array): Paper {
  const paper: Paper = { lines: [], cut: false, drawerPulses: 0 };
  let bold = false;
  let center = false;
  let text = "";
  let i = 0;
  const need = (n: number) => {
    if (i + n > bytes.length) throw new Error(`stream ends inside a command at byte ${i}`);
  };
  const emit = (line: Omit<PaperLine, "bold" | "center">) => paper.lines.push({ ...line, bold, center });
  while (i < bytes.length) {
    const b = bytes[i];
    if (b === 0x0a) {
      emit({ text, kind: "text" });
      text = "";
      i += 1;
    } else if (b === 0x1b) {
      need(2);
      const cmd = bytes[i + 1];
      if (cmd === 0x40) {
        bold = false;
        center = false;
        i += 2;
      } else if (cmd === 0x61 || cmd === 0x45) {
        need(3);
        if (cmd === 0x61) center = bytes[i + 2] === 1;
        else bold = bytes[i + 2] === 1;
        i += 3;
      } else if (cmd === 0x70) {
        need(5);
        paper.drawerPulses += 1;
        i += 5;
      } else throw new Error(`unknown ESC command ${cmd.toString(16)} at byte ${i}`);
    } else if (b === 0x1d) {
      need(2);
      const cmd = bytes[i + 1];
      if (cmd === 0x68 || cmd === 0x77 || cmd === 0x48 || cmd === 0x66) {
        i += 3;
      } else if (cmd === 0x76) {
        need(8);
        const x = bytes[i + 4] | (bytes[i + 5] << 8);
        const y = bytes[i + 6] | (bytes[i + 7] << 8);
        need(8 + x * y);
        const last = paper.lines[paper.lines.length - 1];
        // Bands of one image follow each other: they are one picture on paper.
        if (last?.kind === "image" && last.text.startsWith(`${x * 8}x`)) {
          last.text = `${x * 8}x${Number(last.text.split("x")[1]) + y}`;
        } else emit({ text: `${x * 8}x${y}`, kind: "image" });
        i += 8 + x * y;
      } else if (cmd === 0x6b) {
        need(4);
        const m = bytes[i + 2];
        const n = bytes[i + 3];
        need(4 + n);
        let data = String.fromCharCode(...bytes.slice(i + 4, i + 4 + n));
        if (m === 0x49) {
          if (data.startsWith("{C")) data = Array.from(bytes.slice(i + 6, i + 4 + n), (v) => String(v).padStart(2, "0")).join("");
          else data = data.slice(2).replace(/\{\{/g, "{");
        }
        emit({ text: data, kind: "barcode" });
        i += 4 + n;
        // The LF after a barcode only ends the barcode line.
        if (bytes[i] === 0x0a) i += 1;
      } else if (cmd === 0x56) {
        need(4);
        paper.cut = true;
        i += 4;
      } else throw new Error(`unknown GS command ${cmd.toString(16)} at byte ${i}`);
    } else if (b >= 0x20 && b <= 0x7e) {
      text += String.fromCharCode(b);
      i += 1;
    } else {
      throw new Error(`byte ${b.toString(16)} at ${i} is not printable text`);
    }
  }
  if (text) emit({ text, kind: "text" });
  return paper;
}
