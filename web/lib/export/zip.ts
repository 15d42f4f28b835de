// The zip container of a workbook: its entries deflated by the engine's own compressor where it
// has one (several times quicker than a compressor written in script), stored otherwise.
import { nextTask } from "./yield";

export interface ZipEntry {
  name: string;
  /** Deflated (method 8) or stored (method 0) bytes, in pieces. */
  data: Uint8Array[];
  method: 0 | 8;
  crc: number;
  /** Bytes before compression. */
  size: number;
}

let table: Int32Array | null = null;

export function crc32(pieces: readonly Uint8Array[], crc = 0): number {
  if (!table) {
    table = new Int32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c;
    }
  }
  let c = ~crc;
  for (const bytes of pieces) for (let i = 0; i < bytes.length; i++) c = table[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return ~c >>> 0;
}

const total = (pieces: readonly Uint8Array[]) => pieces.reduce((n, p) => n + p.length, 0);

function joined(pieces: readonly Uint8Array[]): Uint8Array {
  if (pieces.length === 1) return pieces[0];
  const out = new Uint8Array(total(pieces));
  let at = 0;
  for (const p of pieces) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

/** The deflate data inside a gzip member, with the CRC-32 and length its trailer gives. */
function fromGzip(gz: Uint8Array): { data: Uint8Array; crc: number; size: number } {
  const flags = gz[3];
  let at = 10;
  if (flags & 4) at += 2 + (gz[at] | (gz[at + 1] << 8));
  if (flags & 8) while (gz[at++] !== 0);
  if (flags & 16) while (gz[at++] !== 0);
  if (flags & 2) at += 2;
  const end = gz.length - 8;
  const view = new DataView(gz.buffer, gz.byteOffset + end, 8);
  return { data: gz.subarray(at, end), crc: view.getUint32(0, true), size: view.getUint32(4, true) };
}

/** Takes an entry's bytes piece by piece and gives the finished entry. */
export interface Deflater {
  push(bytes: Uint8Array): Promise<void>;
  finish(): Promise<Omit<ZipEntry, "name">>;
}

export const canDeflate = () => typeof CompressionStream === "function";

/**
 * Compresses on the calling thread. The engine's gzip carries the CRC-32 in its trailer, so the
 * bytes are never read again in script. `pause` lets the page in between pieces.
 */
export function localDeflater(pause = true, compress = true): Deflater {
  if (!compress || !canDeflate()) {
    const data: Uint8Array[] = [];
    return {
      async push(bytes) {
        data.push(bytes);
      },
      async finish() {
        return { data, method: 0, crc: crc32(data), size: total(data) };
      },
    };
  }
  const stream = new CompressionStream("gzip");
  const writer = stream.writable.getWriter();
  const out: Uint8Array[] = [];
  const read = (async () => {
    const reader = stream.readable.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return;
      out.push(value);
    }
  })();
  return {
    async push(bytes) {
      await writer.write(bytes as Uint8Array<ArrayBuffer>);
      if (pause) await nextTask();
    },
    async finish() {
      await writer.close();
      await read;
      const { data, crc, size } = fromGzip(joined(out));
      return { data: [data], method: 8, crc, size };
    },
  };
}

function dosTime(at: Date): { time: number; date: number } {
  return {
    time: (at.getHours() << 11) | (at.getMinutes() << 5) | (at.getSeconds() >> 1),
    date: (Math.max(0, at.getFullYear() - 1980) << 9) | ((at.getMonth() + 1) << 5) | at.getDate(),
  };
}

/** The zip file of the entries, as pieces for a Blob. Names are ASCII; sizes stay under 4 GB. */
export function zipPieces(entries: readonly ZipEntry[], at = new Date()): Uint8Array[] {
  const { time, date } = dosTime(at);
  const ascii = new TextEncoder();
  const pieces: Uint8Array[] = [];
  const central: Uint8Array[] = [];
  let offset = 0;
  for (const e of entries) {
    const name = ascii.encode(e.name);
    const csize = total(e.data);
    const head = (sig: number, length: number) => {
      const bytes = new Uint8Array(length + name.length);
      const v = new DataView(bytes.buffer);
      v.setUint32(0, sig, true);
      return { bytes, v };
    };
    const local = head(0x04034b50, 30);
    local.v.setUint16(4, 20, true);
    local.v.setUint16(8, e.method, true);
    local.v.setUint16(10, time, true);
    local.v.setUint16(12, date, true);
    local.v.setUint32(14, e.crc, true);
    local.v.setUint32(18, csize, true);
    local.v.setUint32(22, e.size, true);
    local.v.setUint16(26, name.length, true);
    local.bytes.set(name, 30);
    const dir = head(0x02014b50, 46);
    dir.v.setUint16(4, 20, true);
    dir.v.setUint16(6, 20, true);
    dir.v.setUint16(10, e.method, true);
    dir.v.setUint16(12, time, true);
    dir.v.setUint16(14, date, true);
    dir.v.setUint32(16, e.crc, true);
    dir.v.setUint32(20, csize, true);
    dir.v.setUint32(24, e.size, true);
    dir.v.setUint16(28, name.length, true);
    dir.v.setUint32(42, offset, true);
    dir.bytes.set(name, 46);
    pieces.push(local.bytes, ...e.data);
    central.push(dir.bytes);
    offset += local.bytes.length + csize;
  }
  const end = new Uint8Array(22);
  const v = new DataView(end.buffer);
  v.setUint32(0, 0x06054b50, true);
  v.setUint16(8, entries.length, true);
  v.setUint16(10, entries.length, true);
  v.setUint32(12, total(central), true);
  v.setUint32(16, offset, true);
  return [...pieces, ...central, end];
}
