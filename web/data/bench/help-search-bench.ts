// Typing help queries in four languages one letter at a time over the whole library: each
// keystroke's search beside a plain substring scan of the same texts.
import { loadTutorialLibrary, searchDoc } from "../../lib/help/library";
import { buildSearchIndex, normalizeText, searchTutorials } from "../../lib/help/search";

const queries = ["how do I sell on credit", "jinsi ya kulipa deni", "ajouter des produits", "registar um pagamento", "mauzu ya leo", "custmer paymnet"];

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// `copies` repeats the written tutorials under new slugs, to stand for a larger library.
async function run(rounds: number, copies = 1) {
  const library = await loadTutorialLibrary();
  const written = library.tutorials().map((t) => searchDoc(t, "retail"));
  const docs = Array.from({ length: copies }, (_, c) => written.map((d) => ({ ...d, slug: `${d.slug}-${c}` }))).flat();
  const index = buildSearchIndex(docs);
  const flat = docs.map((d) => normalizeText(Object.values(d.texts).flat().join(" ")));
  const search: number[] = [];
  let scanTotal = 0;
  for (let r = 0; r < rounds; r++) {
    for (const q of queries) {
      // Each query is typed afresh: only its own earlier words are remembered.
      index.memo.clear();
      for (let n = 1; n <= q.length; n++) {
        const typed = q.slice(0, n);
        let t0 = performance.now();
        searchTutorials(index, typed);
        search.push(performance.now() - t0);
      }
      // One scan is below the clock's resolution, so the baseline is timed over a whole query.
      const t0 = performance.now();
      for (let n = 1; n <= q.length; n++) {
        const words = normalizeText(q.slice(0, n)).split(" ");
        flat.filter((text) => words.every((w) => text.includes(w)));
      }
      scanTotal += performance.now() - t0;
    }
  }
  return { tutorials: docs.length, keystrokes: search.length, searchMs: median(search), scanMs: scanTotal / search.length };
}

(window as unknown as Record<string, unknown>).runHelpSearchBench = run;
