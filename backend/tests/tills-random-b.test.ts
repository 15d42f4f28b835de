// Seeded runs of three tills with clocks up to ten minutes off (tills/random-run.ts); the seeds
// are shared between two files, which run side by side.
import "fake-indexeddb/auto";
import { describeRandomRuns } from "./tills/random-run";

describeRandomRuns([11, 12, 13, 14, 15, 16, 17, 18, 19, 20]);
