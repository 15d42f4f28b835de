import { describe, expect, it } from "vitest";
import { patchSorted } from "./live-tables";

// A list patched in place of a sorted copy: both ways of patching (a few rows, many rows) give
// what sorting the changed set afresh gives, whatever is taken out or put in where.
describe("patchSorted", () => {
  let seed = 11;
  const random = () => (seed = (seed * 1_103_515_245 + 12_345) % 2_147_483_648) / 2_147_483_648;
  const order = (a: { t: number; id: number }, b: { t: number; id: number }) => b.t - a.t || a.id - b.id;

  it.each([
    ["empty list, rows in", 0, 0, 3],
    ["one out, one in", 50, 1, 1],
    ["rows out only", 80, 10, 0],
    ["a burst past the small path", 300, 40, 60],
    ["everything out", 20, 20, 5],
  ])("%s", (_name, size, outs, ins) => {
    for (let round = 0; round < 20; round++) {
      let id = 0;
      const make = () => ({ t: Math.floor(random() * 30), id: id++ });
      const list = Array.from({ length: size }, make).sort(order);
      const out = [...list].sort(() => random() - 0.5).slice(0, outs);
      const added = Array.from({ length: ins }, make);
      const got = patchSorted(list, out, added, order);
      const want = [...list.filter((r) => !out.includes(r)), ...added].sort(order);
      expect(got).toEqual(want);
      expect(got.every((r, i) => r === want[i])).toBe(true);
      expect(got).not.toBe(list);
    }
  });
});
