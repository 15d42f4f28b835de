import { describe, expect, it } from "vitest";
import { mayDo, pageGate, rightsOf, type Right, type Role } from "./rights";

const business: { settings: Record<string, unknown> } = {
  settings: {
    helpers: {
      u1: { name: "Juma", can: { credit: false, prices: true } },
      u2: { can: { products: "yes" } },
      u3: { can: { expenses: false, products: true } },
    },
  },
};

describe("mayDo", () => {
  const cases: { who: string; role: Role | undefined; user?: string | null; biz?: typeof business | null; want: Record<Right, boolean> }[] = [
    { who: "role still loading", role: undefined, user: "u1", want: { credit: false, prices: false, expenses: false, products: false } },
    { who: "owner", role: "owner", user: null, want: { credit: true, prices: true, expenses: true, products: true } },
    { who: "helper without stored rights", role: "helper", user: "u9", want: { credit: true, prices: false, expenses: true, products: false } },
    { who: "helper with rights changed", role: "helper", user: "u1", want: { credit: false, prices: true, expenses: true, products: false } },
    { who: "helper with the other rights changed", role: "helper", user: "u3", want: { credit: true, prices: false, expenses: false, products: true } },
    { who: "helper with a stored value that is not a boolean", role: "helper", user: "u2", want: { credit: true, prices: false, expenses: true, products: false } },
    { who: "helper of a shop not loaded", role: "helper", user: "u1", biz: null, want: { credit: true, prices: false, expenses: true, products: false } },
    { who: "helper whose user id is not known", role: "helper", user: null, want: { credit: false, prices: false, expenses: false, products: false } },
  ];
  it.each(cases)("$who", ({ role, user, biz, want }) => {
    const b = biz === undefined ? business : biz;
    const got = Object.fromEntries((["credit", "prices", "expenses", "products"] as Right[]).map((r) => [r, mayDo(role, b, user, r)]));
    expect(got).toEqual(want);
  });

  it("gives a copy of the rights, never the shared defaults", () => {
    const r = rightsOf(null, "u1");
    r.prices = true;
    expect(rightsOf(null, "u1").prices).toBe(false);
  });
});

describe("pageGate", () => {
  it.each([
    [{ role: undefined, ownerOnly: true, partOn: false }, "loading"],
    [{ role: "helper", ownerOnly: true, partOn: false }, "owner-only"],
    [{ role: "owner", ownerOnly: true, partOn: false }, "off"],
    [{ role: "helper", partOn: null }, "open"],
    [{ role: "helper", partOn: true }, "open"],
  ] as const)("%o is %s", (opts, want) => {
    expect(pageGate(opts)).toBe(want);
  });
});
