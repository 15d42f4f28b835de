import { describe, expect, it } from "vitest";
import { cleanCode, inviteLink, isPlausibleCode, withoutEmptyLink } from "./codes";

describe("referral codes", () => {
  it.each([
    [" ab-12 cd ", "AB12CD", true],
    ["abc", "ABC", false],
    ["Mama_Mboga-2024!", "MAMAMBOGA2024", false],
    ["wanjiru12345", "WANJIRU12345", true],
  ])("%s cleans to %s", (raw, clean, plausible) => {
    expect(cleanCode(raw)).toBe(clean);
    expect(isPlausibleCode(raw)).toBe(plausible);
  });

  it("links to the site's join page, and to nothing without a site", () => {
    expect(inviteLink("AB 12", "https://tellimoro.com//")).toBe("https://tellimoro.com/join/AB%2012");
    expect(inviteLink("AB12", "")).toBe("");
  });

  it("drops the colon before the code when the message has no link", () => {
    expect(withoutEmptyLink("Join with my link:  (code AB12)", "")).toBe("Join with my link (code AB12)");
    expect(withoutEmptyLink("Rejoignez-moi avec mon lien :  (code AB12)", "")).toBe("Rejoignez-moi avec mon lien (code AB12)");
    expect(withoutEmptyLink("Join: https://x/join/A (code A)", "https://x/join/A")).toBe("Join: https://x/join/A (code A)");
  });
});
