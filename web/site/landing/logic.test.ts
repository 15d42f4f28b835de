import { describe, expect, it } from "vitest";
import { siteConfig } from "../config";
import { authCallbackForward, demoMoney, devicePlatform, isApkFile, landingHead, landingJsonLd, shownMb } from "./logic";

describe("landing helpers", () => {
  it.each([
    [18400, "en", "KES 18,400"],
    [18400, "fr", "XOF 92,000"],
    [1200, "pt", "MZN 600"],
    [450, "pt", "MZN 250"],
    [148500, "sw", "KES 148,500"],
  ] as const)("demoMoney %d in %s", (amount, language, text) => {
    expect(demoMoney(amount, language)).toBe(text);
  });

  it.each([
    ["Mozilla/5.0 (Linux; Android 13; SM-A145F)", 5, "android"],
    ["Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)", 5, "ios"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)", 5, "ios"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)", 0, "other"],
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64)", 0, "windows"],
    ["Mozilla/5.0 (X11; Linux x86_64)", 0, "other"],
  ] as const)("devicePlatform %s (%d touch points)", (ua, touch, platform) => {
    expect(devicePlatform(ua, touch)).toBe(platform);
  });

  it("takes only a large file starting with PK for an Android package", () => {
    const pk = new Uint8Array([80, 75, 3, 4]);
    expect(isApkFile(pk, 7_337_936)).toBe(true);
    expect(isApkFile(pk, 900_000)).toBe(false);
    expect(isApkFile(new Uint8Array([60, 104]), 7_337_936)).toBe(false);
    expect(isApkFile(undefined, 7_337_936)).toBe(false);
    expect([shownMb(7_337_936), shownMb(3_966_889), shownMb(10)]).toEqual([8, 4, 1]);
  });

  it.each([
    [{ search: "?code=abc", hash: "" }, "/app?code=abc"],
    [{ search: "", hash: "#access_token=x&type=recovery" }, "/app#access_token=x&type=recovery"],
    [{ search: "?a=1", hash: "#x=1&error_code=403" }, "/app?a=1#x=1&error_code=403"],
    [{ search: "?token_hash=t", hash: "#y" }, "/app?token_hash=t#y"],
    [{ search: "?lang=sw", hash: "#get-app" }, null],
    [{ search: "", hash: "#noaccess_token=1" }, null],
  ])("authCallbackForward %o", (location, to) => {
    expect(authCallbackForward("/app", location)).toBe(to);
  });

  it("has no canonical or alternate links without a site address, but keeps the sharing entries", () => {
    const head = landingHead("fr", { ...siteConfig, url: "" });
    expect(head.links).toEqual([]);
    expect(head.meta.find((m) => m.id === "og:locale")?.content).toBe("fr_FR");
    expect(head.meta.find((m) => m.id === "og:image:alt")?.content).toBe(head.title);
    expect(landingHead("en", { ...siteConfig, indexable: false }).meta.find((m) => m.id === "robots")?.content).toBe("noindex, nofollow");
  });

  it("lists its structured data in order, with the FAQ when given", () => {
    const values = landingJsonLd("sw", [{ q: "Q", a: "A" }], { ...siteConfig, url: "https://example.test" });
    expect(values.map((v) => v["@type"])).toEqual(["Organization", "WebSite", "SoftwareApplication", "FAQPage"]);
    expect(values[2]).toMatchObject({ url: "https://example.test/sw", downloadUrl: "https://example.test/downloads/Tellimoro.apk", inLanguage: ["en", "sw", "fr", "pt"] });
    expect(String(values[2].countriesSupported)).toMatch(/^[A-Z]{2}(, [A-Z]{2})+$/);
  });
});
