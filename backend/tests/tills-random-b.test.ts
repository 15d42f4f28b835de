// Seeded runs of three tills with clocks up to ten minutes off (tills/random-run.ts); the seeds
// are shared between two files, which run side by side.
import "fake-indexeddb/auto";
import { afterAll, beforeAll, describe, it, vi } from "vitest";
import { signedIn } from "./helpers";
import { randomRun } from "./tills/random-run";
import type { Owner } from "./tills/shop";

let owner: Owner;

beforeAll(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  owner = await signedIn("random-tills");
});
afterAll(() => vi.useRealTimers());

describe("tills with clocks up to ten minutes off", { timeout: 300_000 }, () => {
  it.each([11, 12, 13, 14, 15, 16, 17, 18, 19, 20])("end every act whole and hold what the backend holds (seed %i)", (seed) => randomRun(seed, owner));
});
