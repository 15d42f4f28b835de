// The bytes of a file the page saved. The run's browser is reached over a connection, where a
// download has no local path: its bytes come over the same connection.
import type { Download } from "playwright-core";

export async function downloadedBytes(download: Download): Promise<Buffer> {
  const stream = await download.createReadStream();
  const chunks: Buffer[] = [];
  for await (const chunk of stream) chunks.push(chunk as Buffer);
  return Buffer.concat(chunks);
}
