// Seeded runs of three tills whose clocks are off, measured or not (tills/random-run.ts); the
// seeds are shared between four files, which run side by side.
import "fake-indexeddb/auto";
import { describeRandomRuns } from "./tills/random-run";

describeRandomRuns([1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
