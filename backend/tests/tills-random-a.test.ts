// Seeded runs of three tills with clocks up to ten minutes off (tills/random-run.ts); the seeds
// are shared between two files, which run side by side.
import "fake-indexeddb/auto";
import { describeRandomRuns } from "./tills/random-run";

describeRandomRuns([1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
