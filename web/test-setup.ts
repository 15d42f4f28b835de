// Every unit test gets a fresh in-memory IndexedDB.
import "fake-indexeddb/auto";
import { within } from "../scripts/lib/patience";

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
