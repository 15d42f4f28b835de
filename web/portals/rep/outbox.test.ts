// @vitest-environment happy-dom
// The phone's queue of unsent shops: one entry per lead, never pushed out when full, sent in
// order, kept on anything but a definite refusal.
import { beforeEach, describe, expect, it } from "vitest";
import { RepCallError } from "./api";
import { clearOutbox, flushRepOutbox, mergeRepLeads, OUTBOX_LIMIT, queueLead, readOutbox } from "./outbox";
import type { RepLead, RepLeadInput } from "./types";

const lead = (id: string, extra: Partial<RepLeadInput> = {}): RepLeadInput => ({
  id, shop_name: `Shop ${id}`, owner_name: "", phone: "", area: "", industry: "", stage: "new", lost_reason: "", notes: "", next_follow_up: null, ...extra,
});
const ok = { verified: false, already_shop: false, duplicate: false };

beforeEach(() => clearOutbox());

describe("rep outbox", () => {
  it("keeps one entry per lead, the later copy, and refuses a new lead when full instead of dropping one", () => {
    queueLead(lead("a"));
    queueLead(lead("b"));
    queueLead(lead("a", { notes: "second" }));
    expect(readOutbox().map((l) => [l.id, l.notes])).toEqual([["b", ""], ["a", "second"]]);
    for (let i = readOutbox().length; i < OUTBOX_LIMIT; i++) expect(queueLead(lead(`x${i}`))).toBe("queued");
    expect(queueLead(lead("one-too-many"))).toBe("full");
    expect(queueLead(lead("a", { notes: "third" }))).toBe("queued");
    expect(readOutbox()).toHaveLength(OUTBOX_LIMIT);
    expect(readOutbox()[0].id).toBe("b");
  });

  it.each([
    ["a network failure", new RepCallError("TypeError: Failed to fetch", 0)],
    ["a 503", new RepCallError("Service Unavailable", 503)],
    ["a 502 without text", new RepCallError("", 502)],
    ["an expired session", new RepCallError("JWT expired", 401)],
    ["a timeout", new Error("timeout")],
  ])("stops at %s and keeps that lead and the rest in order", async (_, failure) => {
    ["a", "b", "c"].forEach((id) => queueLead(lead(id)));
    const asked: string[] = [];
    const result = await flushRepOutbox(async (l) => {
      asked.push(l.id);
      if (l.id === "b") throw failure;
      return ok;
    });
    expect(result).toEqual({ sent: 1, refused: [], stopped: true });
    expect(asked).toEqual(["a", "b"]);
    expect(readOutbox().map((l) => l.id)).toEqual(["b", "c"]);
  });

  it("drops a lead the backend refused and reports it, and sends the others", async () => {
    ["a", "b"].forEach((id) => queueLead(lead(id)));
    const result = await flushRepOutbox(async (l) => {
      if (l.id === "a") throw new RepCallError("bad_phone", 400);
      return ok;
    });
    expect(result.sent).toBe(1);
    expect(result.refused.map((r) => [r.lead.id, (r.error as Error).message])).toEqual([["a", "bad_phone"]]);
    expect(readOutbox()).toEqual([]);
  });

  it("sends nothing offline, runs once at a time, and keeps a copy edited while on its way", async () => {
    queueLead(lead("a"));
    expect(await flushRepOutbox(async () => ok, false)).toEqual({ sent: 0, refused: [], stopped: true });
    let release!: () => void;
    const first = flushRepOutbox(() => new Promise((done) => (release = () => done(ok))));
    expect(flushRepOutbox(async () => ok)).toBe(first);
    await Promise.resolve();
    queueLead(lead("a", { notes: "edited offline" }));
    release();
    expect((await first).sent).toBe(1);
    expect(readOutbox().map((l) => l.notes)).toEqual(["edited offline"]);
  });

  it("lays queued copies over the server's leads; a confirmed lead keeps its stage; unknown ones come first", () => {
    const server = [
      { ...lead("s1", { stage: "signed_up", phone: "254712345678" }), verified: true, already_shop: false, business_id: "b", created_at: "t", last_activity_at: "t" },
      { ...lead("s2"), verified: false, already_shop: false, business_id: null, created_at: "t", last_activity_at: "t" },
    ] as RepLead[];
    const queued = [lead("s1", { stage: "lost", lost_reason: "price", notes: "n" }), lead("q1"), lead("q2")];
    const shown = mergeRepLeads(server, queued, "now");
    expect(shown.map((l) => [l.id, l.stage, !!l.waiting])).toEqual([["q2", "new", true], ["q1", "new", true], ["s1", "signed_up", true], ["s2", "new", false]]);
    expect(shown[2].notes).toBe("n");
    expect(shown[0]).toMatchObject({ verified: false, already_shop: false, created_at: "now" });
  });
});
