import { describe, expect, it } from "vitest";
import { industryIds } from "../industries/presets";
import { hasStarterList } from "./starter";
import { starterCatalogue } from "./starter-lists";

describe("starter lists", () => {
  it("are offered exactly for the kinds whose list has items, without loading the lists", () => {
    for (const kind of [...industryIds, "no-such-kind", null]) {
      expect({ kind, has: hasStarterList(kind) }).toEqual({ kind, has: starterCatalogue(kind).some((g) => g.items.length > 0) });
    }
  });
});
