// Seeded runs of three tills whose clocks are off, measured or not (tills/random-run.ts); the
// seeds are shared between four files, which run side by side. Seed 70 once met a void stamped
// beyond the allowance losing to the sale it voided, stamped within it.
import "fake-indexeddb/auto";
import { describeRandomRuns } from "./tills/random-run";

describeRandomRuns([31, 32, 33, 34, 35, 36, 37, 38, 39, 70]);
