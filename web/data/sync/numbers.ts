import {
  CODE_CLAIM_KEY,
  codeClaim,
  CODES_SEEN_KEY,
  DEVICE_CODE_KEY,
  documentPrefixes,
  drawDeviceCode,
  getMeta,
  newId,
  numbersGiven,
  readCodes,
  type CodeClaim,
  type ShopDatabase,
  type SyncTable,
} from "../db";
import type { Remote, RemoteRow } from "../remote/adapter";

// A device gives out document numbers with its two-character code (INV-AB0042). Two things make
// it give out a number that exists already: a phone restored from a backup, which pulls the
// sales it made after the backup and then counts from where the backup left off, and two
// devices of one shop that drew the same code. So the pull reads the numbers it brings: a
// device counts on past every number of its own code, and notes the codes the shop's devices
// number with; the code is also claimed with the backend, which knows the codes of devices
// whose numbers this one has not pulled, or that have given out none yet.

/** The field of each table holding the numbers a device gives out. */
const NUMBERED: Partial<Record<SyncTable, string>> = { sales: "number", layaways: "number", purchases: "reference" };
const KIND_OF_PREFIX = new Map(Object.entries(documentPrefixes).map(([kind, prefix]) => [prefix, kind]));
// Nine digits at most: a counter read from a number stays a safe whole number.
const NUMBER = /^([A-Z]{1,3})-([A-HJ-NP-Z2-9]{2})([0-9]{4,9})$/;

/** What the numbers of pulled rows tell. */
export class PulledNumbers {
  readonly codes = new Set<string>();
  /** The highest count seen per kind and code, as "sale:AB". */
  readonly highest = new Map<string, number>();

  add(table: SyncTable, rows: readonly RemoteRow[]): void {
    const field = NUMBERED[table];
    if (!field) return;
    for (const row of rows) {
      const m = typeof row[field] === "string" ? NUMBER.exec(row[field]) : null;
      const kind = m && KIND_OF_PREFIX.get(m[1]);
      if (!m || !kind) continue;
      this.codes.add(m[2]);
      const key = `${kind}:${m[2]}`;
      this.highest.set(key, Math.max(this.highest.get(key) ?? 0, Number(m[3])));
    }
  }
}

/**
 * Keeps what pulled numbers tell; call it inside a transaction over `meta`. The counters of the
 * device's code rise past its numbers pulled. A device that has given out no number here yet,
 * with a code the backend has not answered is its own, takes another when the pulled numbers
 * carry it: they are another device's.
 */
export async function keepPulledNumbers(db: ShopDatabase, pulled: PulledNumbers): Promise<void> {
  if (pulled.codes.size === 0) return;
  const known = readCodes(await getMeta(CODES_SEEN_KEY, db));
  const seen = new Set([...known, ...pulled.codes]);
  if (seen.size !== known.length) await db.meta.put({ key: CODES_SEEN_KEY, value: [...seen] });
  const code = await getMeta(DEVICE_CODE_KEY, db);
  if (typeof code !== "string" || !code) return;
  const claim = await codeClaim(db);
  if (claim?.code !== code && pulled.codes.has(code) && !(await numbersGiven(db))) {
    await db.meta.put({ key: DEVICE_CODE_KEY, value: drawDeviceCode(new Set([...seen, ...(claim?.refused ?? [])])) });
    return;
  }
  for (const kind of Object.keys(documentPrefixes)) {
    const highest = pulled.highest.get(`${kind}:${code}`) ?? 0;
    const key = `counter:${kind}`;
    const now = await getMeta(key, db);
    if (highest > (typeof now === "number" && Number.isFinite(now) ? now : 0)) await db.meta.put({ key, value: highest });
  }
}

/**
 * Claims the device code with the backend until it answers. Answered that another device of
 * the shop holds the code, the device takes another for the numbers it gives out from now on;
 * those it gave out stay as they are. Without an answer (offline, an older backend) it asks
 * again at the next synchronisation, and numbers meanwhile with the code it has.
 */
export async function claimDeviceCode(remote: Remote, businessId: string, db: ShopDatabase): Promise<void> {
  if (!remote.claimDeviceCode) return;
  for (let tries = 0; tries < 4; tries++) {
    const asked = await db.transaction("rw", db.meta, async () => {
      const claim: CodeClaim = (await codeClaim(db)) ?? { business: businessId, device: newId() };
      let code = await getMeta(DEVICE_CODE_KEY, db);
      if (typeof code !== "string" || !code) {
        code = drawDeviceCode(new Set([...readCodes(await getMeta(CODES_SEEN_KEY, db)), ...(claim.refused ?? [])]));
        await db.meta.put({ key: DEVICE_CODE_KEY, value: code });
      }
      if (claim.code === code) return null;
      // Stored before asking, so that a lost answer is asked for again by the same claimer.
      await db.meta.put({ key: CODE_CLAIM_KEY, value: claim });
      return { code: code as string, device: claim.device };
    });
    if (!asked) return;
    let mine: boolean;
    try {
      mine = await remote.claimDeviceCode(businessId, asked.code, asked.device);
    } catch {
      return;
    }
    const settled = await db.transaction("rw", db.meta, async () => {
      const claim = (await codeClaim(db)) ?? { business: businessId, device: asked.device };
      if ((await getMeta(DEVICE_CODE_KEY, db)) !== asked.code) return false;
      if (mine) {
        await db.meta.put({ key: CODE_CLAIM_KEY, value: { ...claim, code: asked.code } });
        return true;
      }
      const refused = [...new Set([...(claim.refused ?? []), asked.code])];
      await db.meta.put({ key: CODE_CLAIM_KEY, value: { ...claim, refused } });
      await db.meta.put({ key: DEVICE_CODE_KEY, value: drawDeviceCode(new Set([...readCodes(await getMeta(CODES_SEEN_KEY, db)), ...refused])) });
      return false;
    });
    if (settled) return;
  }
}
