// The background work after a good synchronisation run of the current shop, each job detached:
// its failures never touch the status. Each job's code is loaded only when a run needs it. The
// app's start hands this to the scheduler (web/native/start-hooks.ts), which sits below it.

/**
 * Settles the acts of two devices that the pull brought together (a layaway cancelled on one
 * and paid off on the other, a sale voided on one before its stock movements reached it);
 * what it writes is pushed by the next run. Answers how many it settled.
 */
export async function settlePulledActs(): Promise<number> {
  const layaways = await (await import("./selling/layaway-settle")).settlePulledLayaways();
  const voids = await (await import("./selling/void-settle")).settlePulledVoids();
  return layaways + voids;
}

export function startFollowUps(): void {
  const detached = (job: () => Promise<unknown>) => {
    job().catch(() => {});
  };
  detached(settlePulledActs);
  detached(() => import("../data/scheduler/shops").then((m) => m.syncOtherShops()));
  // On the owner's device: what the backup refused from the helpers, for Today and the backup screen.
  detached(() => import("../data/member-refusals").then((m) => m.pullMemberRefusals()));
  // The digital receipts waiting on this device.
  detached(() => import("../printing/digital-receipts").then((m) => m.sendQueuedReceipts()));
  // A referral or representative code kept from an invite link.
  detached(async () => {
    const code = await (await import("../portals/referrals/pending")).claimPendingCode();
    if (!code) return;
    const { toast } = await import("sonner");
    const { getStoredLanguage, translate } = await import("./i18n");
    toast.success(translate(getStoredLanguage() ?? "en", "joinApplied", { code }));
  });
  // The tax invoices waiting on this device; what the backend accepted goes out with a run soon.
  detached(async () => {
    const submitted = await (await import("./etims/queue")).sendQueuedEtims();
    if (submitted > 0) (await import("../data/scheduler/run")).scheduleSync();
  });
}
