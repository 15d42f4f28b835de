// The code kept on the device from an invite link or the set-up screen, claimed for the shop
// after a good synchronisation. Only an answer from the backend ends its wait: a claim that
// could not be made keeps it for the next run.
import { getMeta } from "../../data/db";
import { currentUser } from "../../data/account/session";
import { clearPendingCode, getPendingCode } from "../../lib/setup/codes";
import { claimCode, type ClaimAnswer } from "./codes";

let running: Promise<string | null> | null = null;

/** The claimed code, or null: nothing to claim, not the owner's device, or any other answer. */
export function claimPendingCode(claim: (code: string) => Promise<ClaimAnswer> = claimCode): Promise<string | null> {
  if (running) return Promise.resolve(null);
  running = claimOnce(claim).finally(() => {
    running = null;
  });
  return running;
}

async function claimOnce(claim: (code: string) => Promise<ClaimAnswer>): Promise<string | null> {
  const code = getPendingCode();
  if (!code || !currentUser()) return null;
  const role = await getMeta("role");
  if (role && role !== "owner") return null;
  const answer = await claim(code);
  // Another code may have been typed while the claim was on its way: that one waits its turn.
  if (getPendingCode() === code) clearPendingCode();
  return answer === "claimed" ? code : null;
}
