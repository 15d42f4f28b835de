// Every unit test gets a fresh in-memory IndexedDB.
import "fake-indexeddb/auto";

// Every language's texts, as a page has them once the chosen one has loaded.
import { loadDictionary } from "./lib/i18n/dictionaries";
await Promise.all((["sw", "fr", "pt"] as const).map((l) => loadDictionary(l)));
