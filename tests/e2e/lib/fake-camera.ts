// Films for Chromium's fake camera (--use-file-for-fake-video-capture): a still picture of one
// barcode, black on white, as a YUV 4:2:0 video. The bars come from bwip-js, a generator that
// has nothing to do with the reader under test.
import fs from "node:fs";
import bwipjs from "bwip-js/node";

export const CAMERA_WIDTH = 640;
export const CAMERA_HEIGHT = 480;

/** bwip-js's names of the formats the camera sheet asks for. */
const SYMBOLOGY = { ean_13: "ean13", ean_8: "ean8", upc_a: "upca", upc_e: "upce", code_128: "code128", code_39: "code39", qr_code: "qrcode" } as const;
export type FilmedFormat = keyof typeof SYMBOLOGY;

interface Encoded {
  sbs?: number[];
  pixs?: number[];
  pixx?: number;
  pixy?: number;
}

const WHITE = 235;
const BLACK = 16;

/** The picture's luma plane: linear codes as bars 240 pixels high, matrix codes in squares. */
function picture(format: FilmedFormat, text: string): Buffer {
  const W = CAMERA_WIDTH;
  const H = CAMERA_HEIGHT;
  const luma = Buffer.alloc(W * H, WHITE);
  const [code] = bwipjs.raw(SYMBOLOGY[format], text, "") as unknown as Encoded[];
  if (code.sbs) {
    const modules = code.sbs.reduce((n, w) => n + w, 0);
    const unit = Math.min(4, Math.floor((W - 80) / modules));
    let x = Math.floor((W - modules * unit) / 2);
    code.sbs.forEach((width, i) => {
      // Bar, space, bar, …
      if (i % 2 === 0) for (let y = 120; y < 360; y++) luma.fill(BLACK, y * W + x, y * W + x + width * unit);
      x += width * unit;
    });
  } else {
    const side = code.pixx!;
    const unit = Math.floor(300 / side);
    const left = Math.floor((W - side * unit) / 2);
    const top = Math.floor((H - code.pixy! * unit) / 2);
    for (let r = 0; r < code.pixy!; r++)
      for (let c = 0; c < side; c++)
        if (code.pixs![r * side + c]) for (let y = 0; y < unit; y++) luma.fill(BLACK, (top + r * unit + y) * W + left + c * unit, (top + r * unit + y) * W + left + (c + 1) * unit);
  }
  return luma;
}

/** Writes the film of `text` in `format` to `file`, replacing what was there. */
export function filmBarcode(format: FilmedFormat, text: string, file: string): void {
  const chroma = Buffer.alloc((CAMERA_WIDTH / 2) * (CAMERA_HEIGHT / 2), 128);
  const frame = Buffer.concat([Buffer.from("FRAME\n"), picture(format, text), chroma, chroma]);
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`YUV4MPEG2 W${CAMERA_WIDTH} H${CAMERA_HEIGHT} F10:1 Ip A1:1 C420jpeg\n`), frame, frame]));
}
