// The sign-in tries' buckets on a clock of the test's own.
import { describe, expect, it } from "vitest";
import { Buckets, SignInGuard } from "../gateway/auth/limits";

describe("sign-in tries", () => {
  it("run out after the burst and come back one per interval, answering the wait", () => {
    let now = 1_000_000;
    const b = new Buckets({ burst: 3, refillMs: 1000 }, () => now);
    expect([b.take("k"), b.take("k"), b.take("k")]).toEqual([0, 0, 0]);
    expect(b.take("k")).toBe(1000);
    now += 999;
    expect(b.take("k")).toBe(1);
    now += 1;
    expect(b.take("k")).toBe(0);
    expect(b.take("k")).toBe(1000);
    // Three intervals later all three are back, no more.
    now += 3000;
    expect([b.take("k"), b.take("k"), b.take("k"), b.take("k") > 0]).toEqual([0, 0, 0, true]);
    // A try given back is at hand again; other keys never share tries.
    b.give("k");
    expect(b.take("k")).toBe(0);
    expect(b.take("other")).toBe(0);
  });

  it("charge an attempt refused for its e-mail nothing of its address's tries", () => {
    let now = 0;
    const g = new SignInGuard({ perEmail: { burst: 2, refillMs: 60_000 }, perAddress: { burst: 3, refillMs: 60_000 } }, () => now);
    expect([g.take("a", "ip"), g.take("a", "ip")]).toEqual([0, 0]);
    for (let i = 0; i < 5; i++) expect(g.take("a", "ip")).toBeGreaterThan(0);
    // The address still has its third try, then no more for any e-mail.
    expect(g.take("b", "ip")).toBe(0);
    expect(g.take("c", "ip")).toBe(60_000);
    // A right password gives back both tries.
    g.give("b", "ip");
    expect(g.take("c", "ip")).toBe(0);
  });
});
