// Seeded runs of three tills whose clocks are off, measured or not (tills/random-run.ts); the
// seeds are shared between four files, which run side by side.
import "fake-indexeddb/auto";
import { describeRandomRuns } from "./tills/random-run";

describeRandomRuns([11, 12, 13, 14, 15, 16, 17, 18, 19, 20]);
