import { describe, expect, it } from "vitest";
import { adminErrorText } from "./api";
import { nameMatches } from "./businesses/BusinessDialogs";
import { readFilter } from "./businesses/BusinessList";
import { actionLabel, compactNumber, csvCell, niceCeiling, percent, deviceLine, durationText, ownerContactLine, phoneDisplay, relativeDays, screenLabels, visitorCountryName } from "./format";
import { adminCan } from "./me";
import { signInHelpRule } from "./users/SignInHelp";

describe("console texts", () => {
  it.each([
    [59, "59 s"],
    [60, "1 min"],
    [3599, "59 min"],
    [3600, "1 h 00 min"],
    [7385, "2 h 03 min"],
  ])("%i seconds read %s", (s, text) => expect(durationText(s)).toBe(text));

  it.each([
    ["=SUM(A1)", "'=SUM(A1)"],
    ["-5", "-5"],
    [-5, "-5"],
    ["@home", "'@home"],
    ['say "hi", then', '"say ""hi"", then"'],
    ["plain", "plain"],
  ])("CSV cell %s → %s", (v, cell) => expect(csvCell(v)).toBe(cell));

  it("names errors, screens, events, devices, countries and contacts", () => {
    expect(adminErrorText(new Error("not_admin"))).toBe("This account does not have admin access.");
    expect(adminErrorText(new Error("code_taken"))).toBe("Another shop or partner already uses that code.");
    expect(adminErrorText(new Error("Could not find the function public.admin_x"))).toBe("This action is not switched on in the database yet.");
    expect(adminErrorText(new TypeError("Failed to fetch"))).toBe("No network connection. Check the internet and try again.");
    expect(adminErrorText(new Error("toString"))).toBe("toString");
    expect([screenLabels("/app/"), screenLabels("/customers"), screenLabels("/odd")]).toEqual(["Today", "Customers", "/odd"]);
    expect([actionLabel("save:stock_movements"), actionLabel("installed"), actionLabel("help_video:x")]).toEqual(["Saved: Stock changes", "Installed the app", "help_video:x"]);
    expect(deviceLine({ device_model: "", device_type: "Phone", os: "Android", browser: "Other" })).toBe("Phone · Android");
    expect([visitorCountryName("ke"), visitorCountryName("T1"), visitorCountryName("BR")]).toEqual(["Kenya", "Unknown", "BR"]);
    expect([phoneDisplay("254712345678"), phoneDisplay("255712345678")]).toEqual(["0712 345 678", "+255712345678"]);
    expect(ownerContactLine({ owner_name: "Amani", owner_whatsapp: "254712345678", owner_email: "a@b.co" })).toBe("Amani · 0712 345 678 · a@b.co");
    expect(ownerContactLine({})).toBe("No owner contact yet");
    expect([0, 7, 12, 45, 100].map(niceCeiling)).toEqual([1, 10, 20, 50, 100]);
    expect([compactNumber(999), compactNumber(1500), compactNumber(2_340_000), percent(1, 3), percent(1, 0)]).toEqual(["999", "1.5K", "2.3M", "33%", "–"]);
    const now = Date.parse("2026-12-16T09:00:00Z");
    expect([relativeDays(null, now), relativeDays(now, now), relativeDays(now - 86_400_000, now), relativeDays(now - 5 * 86_400_000, now), relativeDays(now - 90 * 86_400_000, now)]).toEqual([
      "never", "today", "yesterday", "5 days ago", "3 months ago",
    ]);
  });
});

describe("console rules", () => {
  it("keeps Super Admin matters from Support", () => {
    const support = { role: "support" as const };
    const superAdmin = { role: "super_admin" as const };
    expect([adminCan(support, "support"), adminCan(support, "everything"), adminCan(superAdmin, "everything"), adminCan(null, "support")]).toEqual([true, false, true, false]);
    expect(signInHelpRule(support, { email: "a@b.co", admin_role: "super_admin" })).toBe("Only a Super Admin can help with an admin's sign-in.");
    expect(signInHelpRule(superAdmin, { email: "a@b.co", admin_role: "support" })).toBeNull();
    expect(signInHelpRule(support, { email: "a@b.co", admin_role: null })).toBeNull();
    expect(signInHelpRule(support, { email: null, admin_role: null })).toBe("This account has no email, so there is nothing to reset.");
  });

  it("enables deletion only for the business's own name, and reads an unknown filter as all", () => {
    expect([nameMatches("  duka LA amani ", "Duka la Amani"), nameMatches("Duka", "Duka la Amani"), nameMatches("", ""), nameMatches(" ", " ")]).toEqual([true, false, false, false]);
    expect([readFilter("suspended"), readFilter("everything"), readFilter(null)]).toEqual(["suspended", "all", "all"]);
  });
});
