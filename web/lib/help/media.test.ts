import { describe, expect, it } from "vitest";
import { buildLibrary } from "./library";
import { helpMediaBase, mediaLength, mediaSize, type MediaManifest } from "./media";

const article = { summary: { en: "S", sw: "S" }, steps: [{ title: { en: "T", sw: "T" }, shot: "cart" }], keywords: { en: "", sw: "" }, checked: "2026-12-01" };
const media: MediaManifest = {
  videos: { "make-a-sale": { en: { seconds: 64.6, bytes: 4_240_000, width: 720, height: 1280, hash: "v1" } }, "find-a-page": { en: { seconds: 5, bytes: 10, width: 1, height: 1, hash: "x" } } },
  posters: { "make-a-sale": { en: { width: 720, height: 1280, bytes: 30_000, hash: "p1" } } },
  shots: { "make-a-sale": { cart: { sw: { width: 1080, height: 1920, bytes: 80_000, hash: "s 1" } } } },
};

describe("help media", () => {
  it.each([
    [999, "1 KB"],
    [1, "1 KB"],
    [1_499, "1 KB"],
    [999_999, "1000 KB"],
    [1_000_000, "1.0 MB"],
    [4_240_000, "4.2 MB"],
  ])("%i bytes read %s", (bytes, text) => expect(mediaSize(bytes)).toBe(text));

  it.each([
    [0, "0:00"],
    [64.6, "1:05"],
    [599.5, "10:00"],
  ])("%d seconds read %s", (seconds, text) => expect(mediaLength(seconds)).toBe(text));

  it("puts media under the configured base, else the help bucket, with a trailing slash", () => {
    expect(helpMediaBase("https://cdn.example/help")).toBe("https://cdn.example/help/");
    expect(helpMediaBase("")).toMatch(/\/storage\/v1\/object\/public\/help\/v1\/$/);
  });

  it("finds videos only for video entries, and posters and shots per language", () => {
    const lib = buildLibrary([
      ["selling", { chunk: { articles: { "make-a-sale": article } }, media }],
      ["getting-started", { chunk: { articles: { "find-a-page": article } }, media }],
    ]);
    expect(lib.video("make-a-sale", "en")?.url).toBe(`${helpMediaBase()}videos/make-a-sale/en.mp4?v=v1`);
    expect(lib.video("make-a-sale", "sw")).toBeUndefined();
    // The index says this one has no video, whatever a manifest claims.
    expect(lib.video("find-a-page", "en")).toBeUndefined();
    expect(lib.poster("make-a-sale", "en")?.url).toBe(`${helpMediaBase()}posters/make-a-sale/en.webp?v=p1`);
    expect(lib.shot("make-a-sale", "cart", "sw")?.url).toBe(`${helpMediaBase()}shots/make-a-sale/cart/sw.webp?v=s%201`);
    expect(lib.shot("make-a-sale", "cart", "en")).toBeUndefined();
    expect(lib.video("sell-on-credit", "en")).toBeUndefined();
  });
});
