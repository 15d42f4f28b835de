import { describe, expect, it } from "vitest";
import { IdNumbers } from "./id-numbers";

describe("id numbers", () => {
  const hex = (i: number, width: number) => i.toString(16).padStart(width, "0");
  it.each([
    ["random ids", Array.from({ length: 3000 }, () => crypto.randomUUID())],
    // Alike in every character the hash samples: the table must fall back to whole ids.
    ["ids that differ only early on", Array.from({ length: 3000 }, (_, i) => `${hex(i, 8)}-0000-4000-8000-000000000000`)],
    ["short ids", Array.from({ length: 3000 }, (_, i) => `s${i}`)],
  ])("%s", (_what, ids) => {
    const absent = ids.map((id) => `${id}x`);
    for (const copies of [false, true]) {
      const table = new IdNumbers(copies);
      // Twice, so that the second round starts from a table that has been used.
      for (let round = 0; round < 2; round++) {
        table.reset(16);
        ids.forEach((id, i) => expect(table.add(id)).toBe(i));
        // Equal strings that are other objects, as other records' ids are.
        const again = structuredClone(ids);
        again.forEach((id, i) => expect([table.add(id), table.find(id), table.id(i)]).toEqual([i, i, ids[i]]));
        expect(absent.map((id) => table.find(id)).filter((n) => n >= 0)).toEqual([]);
        const asked = [...again.slice(0, 100), ...absent.slice(0, 100)];
        const numbers = new Int32Array(asked.length);
        table.findMany(asked, Int32Array.from(asked, (id) => table.hash(id)), asked.length, numbers);
        expect([...numbers]).toEqual(asked.map((id) => table.find(id)));
        expect(table.size).toBe(ids.length);
      }
    }
  });
});
