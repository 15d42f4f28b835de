// STAND-IN: the server's photo reader (`readPhoto` over the `daftari` server function) is not
// built yet. Until it is, every photo is answered as "not switched on", so the paper-book page
// says so and saves nothing. The work that builds the reader replaces this file.

export type PhotoKind = "debts" | "products";

export interface PhotoAnswer {
  status: "ok" | "not_configured";
  readable?: boolean;
  pages_left?: number | null;
  rows?: unknown[];
}

export async function readPhoto(_kind: PhotoKind, _photo: Blob): Promise<PhotoAnswer> {
  return { status: "not_configured" };
}

/** Photo pages the shop may still have read; null when the server does not say. */
export async function photoPagesLeft(): Promise<number | null> {
  return null;
}
