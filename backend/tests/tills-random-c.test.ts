// Seeded runs of three tills whose clocks are off, measured or not (tills/random-run.ts); the
// seeds are shared between four files, which run side by side.
import "fake-indexeddb/auto";
import { describeRandomRuns } from "./tills/random-run";

describeRandomRuns([21, 22, 23, 24, 25, 26, 27, 28, 29, 30]);
