// Photos for the photo readers: redrawn small enough to send, as JPEG in base64.

export const PHOTO_LONGEST_SIDE = 1600;
export const PHOTO_QUALITY = 0.82;

/** The drawn size: the longer side at most `longest`, never enlarged, whole pixels, at least 1. */
export function photoSize(width: number, height: number, longest: number = PHOTO_LONGEST_SIDE): { width: number; height: number } {
  const scale = Math.min(1, longest / Math.max(width, height, 1));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

async function decode(file: Blob): Promise<{ image: CanvasImageSource; width: number; height: number; done: () => void }> {
  if (typeof createImageBitmap === "function") {
    const bitmap = await createImageBitmap(file);
    return { image: bitmap, width: bitmap.width, height: bitmap.height, done: () => bitmap.close() };
  }
  const url = URL.createObjectURL(file);
  try {
    const img = new Image();
    await new Promise<void>((resolve, reject) => {
      img.onload = () => resolve();
      img.onerror = () => reject(new Error("image"));
      img.src = url;
    });
    return { image: img, width: img.naturalWidth, height: img.naturalHeight, done: () => URL.revokeObjectURL(url) };
  } catch (e) {
    URL.revokeObjectURL(url);
    throw e;
  }
}

/**
 * The image redrawn with its longer side at most `longest` pixels, as a JPEG of quality 0.82
 * in base64 without the data-address prefix. Fails with "canvas" without a drawing context.
 */
export async function preparePhoto(file: Blob, longest: number = PHOTO_LONGEST_SIDE): Promise<string> {
  const canvas = document.createElement("canvas");
  const ctx = canvas.getContext("2d");
  if (!ctx) throw new Error("canvas");
  const source = await decode(file);
  try {
    const size = photoSize(source.width, source.height, longest);
    canvas.width = size.width;
    canvas.height = size.height;
    ctx.drawImage(source.image, 0, 0, size.width, size.height);
  } finally {
    source.done();
  }
  const url = canvas.toDataURL("image/jpeg", PHOTO_QUALITY);
  return url.slice(url.indexOf(",") + 1);
}
