// Every unit test gets a fresh in-memory IndexedDB.
import "fake-indexeddb/auto";
import { within } from "../scripts/lib/patience";

// A synchronisation run is followed by the work the app's start names (web/native/start-hooks.ts).
import { setSyncFollowUps } from "./data/scheduler/follow-ups";
import { startFollowUps } from "./lib/after-sync";
setSyncFollowUps(startFollowUps);

// Every language's texts, as a page has them once the chosen one has loaded.
import { loadDictionary } from "./lib/i18n/dictionaries";
await Promise.all((["sw", "fr", "pt"] as const).map((l) => loadDictionary(l)));

// Screens drawn in a page environment are waited for (findBy…, waitFor) as long as this
// machine needs, not the library's one second, which a busy machine misses while the screen
// is right.
if (typeof document !== "undefined") {
  const { configure } = await import("@testing-library/dom");
  configure({ asyncUtilTimeout: within(5_000) });
}

// Files run in threads of one process, and a broadcast channel there reaches every thread: one
// file's saves would reach another file's pages as another tab's. Each thread gets channels of
// its own, as each browser profile has.
{
  const { threadId } = await import("node:worker_threads");
  const Shared = globalThis.BroadcastChannel;
  if (typeof Shared === "function" && threadId) {
    globalThis.BroadcastChannel = class extends Shared {
      constructor(name: string) {
        super(`${name}#${threadId}`);
      }
    } as typeof BroadcastChannel;
  }
}
