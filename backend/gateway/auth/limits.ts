// Limits on password sign-in attempts, so that a password cannot be guessed at network speed:
// a bucket of tries per e-mail address and per network address, each try coming back after a
// while. Only attempts that fail use a try: a right password gives its try back.

export interface BucketRule {
  /** Tries at hand when none were used. */
  burst: number;
  /** One used try comes back after this long. */
  refillMs: number;
}

export interface SignInLimits {
  perEmail: BucketRule;
  perAddress: BucketRule;
}

// Ten wrong passwords in a row for one account, then one every 30 s (120 an hour); one address
// trying many accounts gets sixty, then one every 2 s.
export const DEFAULT_SIGN_IN_LIMITS: SignInLimits = {
  perEmail: { burst: 10, refillMs: 30_000 },
  perAddress: { burst: 60, refillMs: 2_000 },
};

const MAX_KEYS = 10_000;

export class Buckets {
  private used = new Map<string, { tries: number; at: number }>();

  constructor(
    private rule: BucketRule,
    private now: () => number = Date.now,
  ) {}

  /** Tries used by `key` as of now, with the ones that came back taken off. */
  private level(key: string, now: number): number {
    const b = this.used.get(key);
    if (!b) return 0;
    const back = Math.floor((now - b.at) / this.rule.refillMs);
    if (back <= 0) return b.tries;
    const tries = Math.max(0, b.tries - back);
    if (tries === 0) this.used.delete(key);
    else this.used.set(key, { tries, at: b.at + back * this.rule.refillMs });
    return tries;
  }

  /** Uses a try: 0 when one was at hand, else the milliseconds until one comes back. */
  take(key: string): number {
    const now = this.now();
    const tries = this.level(key, now);
    if (tries >= this.rule.burst) {
      const b = this.used.get(key)!;
      return Math.max(1, b.at + this.rule.refillMs - now);
    }
    if (this.used.size >= MAX_KEYS) this.prune(now);
    const b = this.used.get(key);
    this.used.set(key, { tries: tries + 1, at: b ? b.at : now });
    return 0;
  }

  /** Gives back a try taken by `take`. */
  give(key: string): void {
    const now = this.now();
    const tries = this.level(key, now);
    if (tries <= 1) this.used.delete(key);
    else this.used.set(key, { tries: tries - 1, at: this.used.get(key)!.at });
  }

  private prune(now: number): void {
    for (const key of [...this.used.keys()]) this.level(key, now);
    // Still full: the oldest entries go first (a Map keeps insertion order).
    for (const key of this.used.keys()) {
      if (this.used.size < MAX_KEYS) break;
      this.used.delete(key);
    }
  }
}

/** The tries of both buckets for one attempt: taken together, given back together. */
export class SignInGuard {
  private emails: Buckets;
  private addresses: Buckets;

  constructor(limits: SignInLimits = DEFAULT_SIGN_IN_LIMITS, now: () => number = Date.now) {
    this.emails = new Buckets(limits.perEmail, now);
    this.addresses = new Buckets(limits.perAddress, now);
  }

  /** 0 when the attempt may go ahead (its tries taken), else the milliseconds to wait. */
  take(email: string, address: string): number {
    const a = this.addresses.take(address);
    if (a > 0) return a;
    const e = this.emails.take(email);
    if (e > 0) {
      // A refused attempt costs nothing more: the address keeps its try.
      this.addresses.give(address);
      return e;
    }
    return 0;
  }

  give(email: string, address: string): void {
    this.emails.give(email);
    this.addresses.give(address);
  }
}
