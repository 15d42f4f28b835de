// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { photoSize, preparePhoto } from "./photo";

describe("photoSize", () => {
  it.each([
    [4000, 3000, 1600, { width: 1600, height: 1200 }],
    [3000, 4000, 1600, { width: 1200, height: 1600 }],
    [800, 600, 1600, { width: 800, height: 600 }],
    [1601, 1000, 1600, { width: 1600, height: 999 }],
    [5000, 2, 1600, { width: 1600, height: 1 }],
    [1000, 1000, 500, { width: 500, height: 500 }],
  ])("%i x %i at most %i: %j", (w, h, longest, expected) => {
    expect(photoSize(w, h, longest)).toEqual(expected);
  });
});

describe("preparePhoto", () => {
  it('fails with "canvas" where the browser gives no drawing context', async () => {
    const proto = HTMLCanvasElement.prototype as unknown as { getContext: () => null };
    const original = proto.getContext;
    proto.getContext = () => null;
    try {
      await expect(preparePhoto(new Blob([new Uint8Array([0xff, 0xd8])], { type: "image/jpeg" }))).rejects.toThrow("canvas");
    } finally {
      proto.getContext = original;
    }
  });
});
