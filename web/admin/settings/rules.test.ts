import { describe, expect, it } from "vitest";
import {
  aiCost, aiFormSavable, announcementState, auditActionLabel, detailsLine, draftSavable, draftToSave, eatDate, emailValid, featureBadges,
  featureSavable, kes, linkValid, releaseBadges, sizeMb, visitsWithoutFault, type AnnouncementDraft,
} from "./rules";

describe("feature switches", () => {
  it("saves only a valid code with a name", () => {
    const cases: [string, string, boolean][] = [
      ["layaway", "Layaway", true],
      ["a", "One letter", false],
      ["1abc", "Digit first", false],
      [`a${"b".repeat(40)}`, "41 characters", true],
      [`a${"b".repeat(41)}`, "42 characters", false],
      ["Layaway", "Capitals", false],
      ["layaway", "   ", false],
    ];
    for (const [key, name, ok] of cases) expect(featureSavable(key, name), `${key} ${name}`).toBe(ok);
  });

  it("marks codes the app does not know and those this build keeps off", () => {
    expect(featureBadges("layaway")).toEqual([]);
    expect(featureBadges("pay_qr")).toEqual(["Hidden until M-Pesa API is live"]);
    expect(featureBadges("loyalty_points")).toEqual(["Not used by the app yet"]);
  });
});

describe("announcements", () => {
  const draft: AnnouncementDraft = { title_en: " New prices ", body_en: "", title_sw: "", body_sw: "", tone: "info", audience: "all", business_id: null, link_url: "", from: "", until: "", published: true };

  it("accepts only empty or https:// links, in any case", () => {
    expect(["", " https://x.co ", "HTTPS://x.co"].map(linkValid)).toEqual([true, true, true]);
    expect(["http://x.co", "javascript:alert(1)", "x.co", "data:text/html,x"].map(linkValid)).toEqual([false, false, false, false]);
  });

  it("cannot be saved without a title, with a bad link, without the business, or ending before it starts", () => {
    expect(draftSavable(draft)).toBe(true);
    expect(draftSavable({ ...draft, title_en: "  " })).toBe(false);
    expect(draftSavable({ ...draft, link_url: "http://x.co" })).toBe(false);
    expect(draftSavable({ ...draft, audience: "business" })).toBe(false);
    expect(draftSavable({ ...draft, audience: "business", business_id: "b1" })).toBe(true);
    expect(draftSavable({ ...draft, from: "2027-01-10", until: "2027-01-09" })).toBe(false);
    expect(draftSavable({ ...draft, from: "2027-01-10", until: "2027-01-10" })).toBe(true);
  });

  it("sends days as East Africa Time, the stored start without a date and no end without one", () => {
    expect(draftToSave({ ...draft, from: "2027-01-10", until: "2027-01-12", audience: "business", business_id: "b1" }, null)).toMatchObject({
      title_en: "New prices", starts_at: "2027-01-10T00:00:00+03:00", ends_at: "2027-01-12T23:59:59+03:00", audience_business_id: "b1",
    });
    expect(draftToSave({ ...draft, business_id: "b1" }, "2027-01-01T00:00:00Z")).toMatchObject({ starts_at: "2027-01-01T00:00:00Z", ends_at: null, audience_business_id: null });
    expect(draftToSave(draft, null).starts_at).toBeNull();
    // 22:30 UTC is already the next day in Nairobi.
    expect(eatDate("2027-01-09T22:30:00Z")).toBe("2027-01-10");
    expect(eatDate(null)).toBe("");
  });

  it("reads as draft, scheduled, finished or showing now", () => {
    const now = Date.parse("2027-01-10T12:00:00Z");
    const at = (iso: string | null) => iso;
    expect(announcementState({ published: false, starts_at: null, ends_at: null }, now)).toBe("Draft");
    expect(announcementState({ published: true, starts_at: at("2027-01-11T00:00:00Z"), ends_at: null }, now)).toBe("Scheduled");
    expect(announcementState({ published: true, starts_at: null, ends_at: at("2027-01-10T12:00:00Z") }, now)).toBe("Finished");
    expect(announcementState({ published: true, starts_at: at("2027-01-01T00:00:00Z"), ends_at: null }, now)).toBe("Showing now");
  });
});

describe("releases, team and activity", () => {
  it("gives the first active release to phones and calls a later active one replaced", () => {
    expect(releaseBadges([{ is_active: false }, { is_active: true }, { is_active: true }])).toEqual(["Withdrawn", "Phones get this one", "Replaced by a newer one"]);
    expect(sizeMb(3_670_016)).toBe("3.5 MB");
  });

  it("checks e-mails loosely", () => {
    expect([" a@b.co ", "a@b", "a b@c.co", "@b.co"].map(emailValid)).toEqual([true, false, false, false]);
  });

  it("labels actions and joins the details in order, leaving out empty ones", () => {
    expect(auditActionLabel("business.feature")).toBe("Changed a feature for one business");
    expect(auditActionLabel("release.withdraw")).toBe("release.withdraw");
    expect(detailsLine({ note: "asked", enabled: false, feature: "layaway", reason: "", extra: "x" })).toBe("feature: layaway · enabled: false · note: asked");
    expect(detailsLine({})).toBe("");
  });
});

describe("AI cost and settings", () => {
  it("prices tokens per model, and an unknown model at 2 and 10 dollars a million", () => {
    expect(aiCost({ model: "claude-haiku-5-5", input_tokens: 1_000_000, output_tokens: 1_000_000 }, 100)).toBeCloseTo(60);
    expect(aiCost({ model: "claude-future-9", input_tokens: 1_000_000, output_tokens: 500_000 }, 100)).toBeCloseTo(700);
    expect([kes(0), kes(0.456), kes(99.994), kes(1234.4)]).toEqual(["KES 0", "KES 0.46", "KES 99.99", "KES 1,234"]);
  });

  it("saves whole counts of 0 or more, a rate above 0 and model names", () => {
    const f = { photo_model: "claude-sonnet-5-5", text_model: "claude-haiku-5-5", photo_day_cap: "0", text_day_cap: "500", photo_attempts_day: "60", kes_per_usd: "129.5" };
    expect(aiFormSavable(f)).toBe(true);
    for (const change of [{ photo_day_cap: "1.5" }, { text_day_cap: "-1" }, { photo_attempts_day: "" }, { kes_per_usd: "0" }, { photo_model: "gpt-4" }, { text_model: "claude-X" }]) {
      expect(aiFormSavable({ ...f, ...change }), JSON.stringify(change)).toBe(false);
    }
  });

  it("gives the share of visits without a fault, and a dash without visits", () => {
    expect([visitsWithoutFault(0, 0), visitsWithoutFault(200, 3), visitsWithoutFault(5, 9)]).toEqual(["–", "99%", "0%"]);
  });
});
