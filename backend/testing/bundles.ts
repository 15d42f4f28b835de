// Interface bundles on a local backend, as the update client finds them: the archive is a
// file of the public bucket `app-bundles` (served at
// /storage/v1/object/public/app-bundles/<path>), and its row in app_private.app_bundles
// announces it to `get_app_update` with its code, path and SHA-256.
//
// Layout of the bucket: one archive per bundle, named by its version, at the bucket's root:
//   <storage folder>/app-bundles/<version>.zip
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import type { Backend } from "./start";

export interface PublishedBundle {
  path: string;
  sha256: string;
  size: number;
}

type Target = Pick<Backend, "storageDir" | "sql">;

// The bundle id rule of the shells: a version that is safe as a file name too.
const VERSION = /^(?!\.)(?=.*[A-Za-z0-9])[A-Za-z0-9._-]{1,64}$/;

/** Puts the archive in the bucket and offers it to shells whose app code is at least `minAppCode`. */
export async function publishBundle(
  backend: Target,
  bundle: { version: string; code: number; archive: Buffer; minAppCode?: number },
): Promise<PublishedBundle> {
  if (!VERSION.test(bundle.version)) throw new Error(`not a bundle version: ${bundle.version}`);
  const file = `${bundle.version}.zip`;
  const dir = path.join(backend.storageDir, "app-bundles");
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, file), bundle.archive);
  const sha256 = createHash("sha256").update(bundle.archive).digest("hex");
  await backend.sql(
    `INSERT INTO app_private.app_bundles (code, version, path, sha256, size, min_app_code)
     VALUES ($1, $2, $3, $4, $5, $6)`,
    [bundle.code, bundle.version, file, sha256, bundle.archive.length, bundle.minAppCode ?? 0],
  );
  return { path: file, sha256, size: bundle.archive.length };
}

/** Withdraws a bundle: it is offered no more, and shells running it are told to go back. */
export async function withdrawBundle(backend: Target, version: string): Promise<void> {
  await backend.sql("UPDATE app_private.app_bundles SET withdrawn = true WHERE version = $1", [version]);
}
