// The output of a CSV being read, and the line reader for lines the plain rows do not cover, over
// the characters' codes: bytes while the text is ASCII, 16-bit codes once it is not. Lines go
// into a buffer of codes, which becomes the tab-separated text in one decoding at the end.

/** Character codes of a text, one per character: bytes while they are all ASCII. */
export type Codes = Uint8Array<ArrayBuffer> | Uint16Array<ArrayBuffer>;

// Spaces that trimming or the cleaning rules would treat as spaces, beside the plain one.
export function otherSpace(c: number): boolean {
  return c === 0xa0 || c === 0x1680 || (c >= 0x2000 && c <= 0x200a) || c === 0x2028 || c === 0x2029 || c === 0x202f || c === 0x205f || c === 0x3000 || c === 0xfeff;
}

const sameKind = (codes: Codes, size: number): Codes => (codes instanceof Uint8Array ? new Uint8Array(size) : new Uint16Array(size));

export function grown<T extends Codes | Int32Array<ArrayBuffer>>(codes: T, least: number): T {
  let size = codes.length * 2;
  while (size < least) size *= 2;
  const next = (codes instanceof Int32Array ? new Int32Array(size) : sameKind(codes, size)) as T;
  next.set(codes);
  return next;
}

/** The text's codes as bytes, or null when it holds a character beyond ASCII. */
export function asciiCodes(text: string): Uint8Array<ArrayBuffer> | null {
  const codes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c >= 128) return null;
    codes[i] = c;
  }
  return codes;
}

export function wideCodes(text: string): Uint16Array<ArrayBuffer> {
  const codes = new Uint16Array(text.length);
  for (let i = 0; i < text.length; i++) codes[i] = text.charCodeAt(i);
  return codes;
}

const asciiText = new TextDecoder();

/** Text from the first `length` character codes. */
export function codesText(codes: Codes, length: number): string {
  // Decoding bytes is several times faster than building a string from character codes.
  if (codes instanceof Uint8Array) return asciiText.decode(codes.subarray(0, length));
  const parts: string[] = [];
  for (let at = 0; at < length; at += 8192) parts.push(String.fromCharCode.apply(null, codes.subarray(at, Math.min(at + 8192, length)) as unknown as number[]));
  return parts.join("");
}

/** Every line given `width` columns; `codes` holds lines separated by LF, columns by tabs. */
export function padLines(codes: Codes, length: number, width: number): { codes: Codes; length: number } {
  let out = sameKind(codes, length + 1024);
  let o = 0;
  let columns = 1;
  for (let i = 0; i <= length; i++) {
    const c = i < length ? codes[i] : 10;
    if (c === 10) {
      if (o + width + 1 > out.length) out = grown(out, o + width + 1);
      for (; columns < width; columns++) out[o++] = 9;
      if (i === length) break;
      columns = 1;
    } else if (c === 9) columns++;
    if (o + 1 > out.length) out = grown(out, o + 1);
    out[o++] = c;
  }
  return { codes: out, length: o };
}

/**
 * The output of a CSV being read, and the cells of its current line: where each starts and ends
 * in the file with spaces around it left out.
 */
export class CsvLines {
  codes: Codes;
  length = 0;
  /** Whether a character above ASCII was met; bytes cannot hold it. */
  wide = false;
  starts = new Int32Array(64);
  ends = new Int32Array(64);
  /** Of the line last read: its cells, those with something in them, and whether it is plain. */
  count = 0;
  used = 0;
  usual = true;
  lineEnd = 0;

  constructor(size: number, wide: boolean) {
    this.codes = wide ? new Uint16Array(size) : new Uint8Array(size);
  }

  /** Makes room for `more` codes. */
  room(more: number): void {
    if (this.length + more > this.codes.length) this.codes = grown(this.codes, this.length + more);
  }

  /**
   * Reads the line of `src` from `i`, writing its trimmed cells joined by tabs; answers where the
   * next line starts. A line is not plain when it holds a quote, a control character or a space
   * other than the plain one; the caller reads it again by the rules.
   */
  read(src: Codes, i: number, delimiter: number): number {
    const n = src.length;
    const codes = this.codes;
    let { starts, ends, length: o } = this;
    let usual = true;
    let wide = false;
    let k = 0;
    let used = 0;
    // The cell being read: its first and after-last characters other than spaces, and where its
    // text ends in the output, so that spaces after it are dropped.
    let first = -1;
    let last = i;
    let outLast = o;
    while (i < n) {
      let c = src[i];
      // Most characters are printable ASCII inside a word.
      if (c > 34 && c < 127 && c !== delimiter) {
        if (first < 0) first = i;
        do {
          codes[o++] = c;
          i++;
        } while (i < n && (c = src[i]) > 34 && c < 127 && c !== delimiter);
        last = i;
        outLast = o;
        continue;
      }
      if (c === 10 || c === 13) break;
      i++;
      if (c === delimiter) {
        if (k + 1 >= starts.length) {
          this.starts = starts = grown(starts, k + 2);
          this.ends = ends = grown(ends, k + 2);
        }
        starts[k] = first < 0 ? i - 1 : first;
        ends[k] = first < 0 ? i - 1 : last;
        if (first >= 0) used++;
        k++;
        o = outLast;
        codes[o++] = 9;
        outLast = o;
        first = -1;
        continue;
      }
      if (c === 32) {
        if (first >= 0) codes[o++] = 32;
        continue;
      }
      if (c < 32 || c === 34 || c === 127 || (c >= 0xa0 && otherSpace(c))) usual = false;
      if (c >= 128) wide = true;
      if (first < 0) first = i - 1;
      codes[o++] = c;
      last = i;
      outLast = o;
    }
    starts[k] = first < 0 ? i : first;
    ends[k] = first < 0 ? i : last;
    if (first >= 0) used++;
    this.length = outLast;
    this.wide ||= wide;
    this.count = k + 1;
    this.used = used;
    this.usual = usual;
    this.lineEnd = i;
    return i + (i + 1 < n && src[i] === 13 && src[i + 1] === 10 ? 2 : 1);
  }

  /** Writes a line made by the rules. */
  write(line: string): void {
    this.room(line.length);
    const codes = this.codes;
    let o = this.length;
    for (let j = 0; j < line.length; j++) {
      const c = line.charCodeAt(j);
      if (c >= 128) this.wide = true;
      codes[o++] = c;
    }
    this.length = o;
  }

  /** The cells of the line last read, as text. */
  cells(text: string): string[] {
    const cells = new Array<string>(this.count);
    for (let k = 0; k < this.count; k++) cells[k] = text.slice(this.starts[k], this.ends[k]);
    return cells;
  }
}

