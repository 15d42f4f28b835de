// The background work that follows a good run of the current shop. Each job lives in its own
// module, loaded only when a run needs it.

/**
 * Settles the acts of two devices that the pull brought together (a layaway cancelled on one
 * and paid off on the other, a sale voided on one before its stock movements reached it);
 * what it writes is pushed by the next run. Answers how many it settled.
 */
export async function settlePulledActs(): Promise<number> {
  const layaways = await (await import("../../lib/selling/layaway-settle")).settlePulledLayaways();
  const voids = await (await import("../../lib/selling/void-settle")).settlePulledVoids();
  return layaways + voids;
}

/** Sends the digital receipts waiting on this device. */
export async function sendQueuedReceipts(): Promise<void> {
  await (await import("../../printing/digital-receipts")).sendQueuedReceipts();
}

/** Claims a referral or representative code kept from an invite link; the code when claimed. */
export async function claimPendingCode(): Promise<string | null> {
  return (await import("../../portals/referrals/pending")).claimPendingCode();
}

/** Submits the tax invoices waiting on this device; how many the backend accepted. */
export async function sendQueuedEtims(): Promise<number> {
  return (await import("../../lib/etims/queue")).sendQueuedEtims();
}
