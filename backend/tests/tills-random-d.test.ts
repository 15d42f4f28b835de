// Seeded runs of three tills whose clocks are off, measured or not (tills/random-run.ts); the
// seeds are shared between four files, which run side by side. Among them are runs that met a
// fault once: 53 a copy sent again after its answer was lost, 70 a void stamped beyond the
// allowance of a sale stamped within it.
import "fake-indexeddb/auto";
import { describeRandomRuns } from "./tills/random-run";

describeRandomRuns([31, 32, 33, 34, 35, 36, 37, 38, 53, 70]);
