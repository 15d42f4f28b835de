// The portal's two languages hold the same texts with the same placeholders, and failures
// read as the portal's messages.
import { describe, expect, it } from "vitest";
import { RepCallError } from "../../portals/rep/api";
import { repCopy, repErrorText, repText } from "./copy";
import { formProblem, leadToSend } from "./ShopDialog";
import { matchesSearch } from "./ShopsTab";

const holes = (s: string) => [...s.matchAll(/\{(\w+)\}/g)].map((m) => m[1]).sort();

describe("rep portal texts", () => {
  it("has every English text in Kiswahili with the same placeholders", () => {
    expect(Object.keys(repCopy.sw).sort()).toEqual(Object.keys(repCopy.en).sort());
    for (const [key, text] of Object.entries(repCopy.en)) expect(holes(repCopy.sw[key as keyof typeof repCopy.sw]!), key).toEqual(holes(text!));
  });

  it("reads backend codes, network failures and anything else as the portal's messages", () => {
    const t = (key: Parameters<typeof repText>[1], vars?: Record<string, string | number>) => repText("en", key, vars);
    expect(repErrorText(t, new RepCallError("rep_paused", 403))).toBe("Your account is paused. Talk to your manager.");
    expect(repErrorText(t, new Error("TypeError: Failed to fetch"))).toBe("No network connection. Check the internet and try again.");
    expect(repErrorText(t, new Error("boom"))).toBe("Something went wrong. Try again.");
    expect(repText("sw", "sent", { n: 3 })).toBe("3 yametumwa");
  });
});

describe("shop form", () => {
  const base = { id: "x", shop_name: " Duka ", owner_name: "", phone: "", area: "", industry: "", stage: "new" as const, lost_reason: "price", notes: "", next_follow_up: "2026-12-20" };
  it("checks the name, the phone and the reason, and sends trimmed fields with the phone in 254 form", () => {
    expect(formProblem({ ...base, shop_name: "x" })).toBe("eShopName");
    expect(formProblem({ ...base, phone: "0212345678" })).toBe("ePhone");
    expect(formProblem({ ...base, stage: "lost", lost_reason: "" })).toBe("eReason");
    expect(leadToSend({ ...base, phone: "0712 345 678" })).toMatchObject({ shop_name: "Duka", phone: "254712345678", lost_reason: "", next_follow_up: "2026-12-20" });
    expect(leadToSend({ ...base, stage: "lost" })).toMatchObject({ lost_reason: "price", next_follow_up: null });
  });

  it("finds a lead by a phone typed in national form, but not by fewer than 3 digits", () => {
    const lead = { ...base, phone: "254712345678", shop_name: "Mama Njeri", area: "Gikomba", verified: false, already_shop: false, business_id: null, created_at: "", last_activity_at: "" };
    expect(matchesSearch(lead, "0712 345")).toBe(true);
    expect(matchesSearch(lead, "gikom")).toBe(true);
    expect(matchesSearch(lead, "07")).toBe(false);
  });
});
