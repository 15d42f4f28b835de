// What the invite landing page makes of the code in its address. The code is kept as pending
// before it is checked, so that a page closed mid-check or a check that cannot be made still
// leaves it for the shop to claim; only a definite "nobody has this code" lets it go.
import { checkCode as realCheck, cleanCode, clearPendingCode, getPendingCode, isPlausibleCode, savePendingCode, type CodeAnswer } from "../../lib/setup/codes";

export type JoinState =
  | { kind: "bad"; code: string }
  | { kind: "unknown"; code: string }
  | { kind: "found"; code: string; answer: CodeAnswer };

function dropIfPending(code: string): void {
  if (getPendingCode() === code) clearPendingCode();
}

/** The state right away, before any check: bad for an implausible code, else null (checking). */
export function quickJoinState(raw: string): JoinState | null {
  const code = cleanCode(raw);
  return isPlausibleCode(code) ? null : { kind: "bad", code };
}

export async function landOnCode(raw: string, check: (code: string) => Promise<CodeAnswer | null> = realCheck): Promise<JoinState> {
  const code = cleanCode(raw);
  if (!isPlausibleCode(code)) {
    dropIfPending(code);
    return { kind: "bad", code };
  }
  savePendingCode(code);
  let answer: CodeAnswer | null;
  try {
    answer = await check(code);
  } catch {
    return { kind: "unknown", code };
  }
  if (!answer) {
    dropIfPending(code);
    return { kind: "bad", code };
  }
  return { kind: "found", code, answer };
}
