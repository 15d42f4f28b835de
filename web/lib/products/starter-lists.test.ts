import { describe, expect, it } from "vitest";
import { industryIds } from "../industries/presets";
import { hasStarterList, starterBulkUnit, starterUnit } from "./starter";
import { starterCatalogue } from "./starter-lists";

describe("starter lists", () => {
  it("are offered exactly for the kinds whose list has items, without loading the lists", () => {
    for (const kind of [...industryIds, "no-such-kind", null]) {
      expect({ kind, has: hasStarterList(kind) }).toEqual({ kind, has: starterCatalogue(kind).some((g) => g.items.length > 0) });
    }
  });

  it("name every unit in Kiswahili on a Kiswahili device, measures written the same in both aside", () => {
    const same = new Set(["kg", "m", "ft"]);
    const english: string[] = [];
    for (const kind of industryIds)
      for (const group of starterCatalogue(kind))
        for (const item of group.items) {
          if (starterUnit(item, true) === item.base_unit && !same.has(item.base_unit)) english.push(`${kind} ${item.name}: ${item.base_unit}`);
          if (item.bulk && starterBulkUnit(item.bulk, true) === item.bulk.name) english.push(`${kind} ${item.name}: ${item.bulk.name}`);
        }
    expect(english).toEqual([]);
  });
});
