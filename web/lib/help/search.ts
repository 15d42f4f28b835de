// Local search over the help tutorials. It runs on every keystroke, so each tutorial's words are
// normalised once into per-field word lists and a query only compares words. Both tutorial
// languages are indexed together so that a Kiswahili word finds an English reader's guide too.

export const helpStopWords: ReadonlySet<string> = new Set(
  (
    "a an and are at be by can do for from how i in is it me my of on or the to what when where with you your " +
    "ya na kwa la za wa ni je jinsi gani cha vya kwenye katika yangu wangu kama hii huu hiyo au"
  ).split(" "),
);

/** Lower-case ASCII words without accents; runs of anything else separate words. */
export function normalizeText(text: string): string {
  return text
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, " ")
    .trim();
}

/** The searchable words of a text: two characters or more, stop words left out. */
export function searchWords(text: string): string[] {
  const norm = normalizeText(text);
  if (!norm) return [];
  return norm.split(" ").filter((w) => w.length >= 2 && !helpStopWords.has(w));
}

/**
 * Optimal-string-alignment distance (insert, delete, substitute, swap of neighbours). Lengths
 * further apart than `limit` cannot come within it, so they answer limit + 1 without the table.
 */
export function osaDistance(a: string, b: string, limit: number): number {
  if (Math.abs(a.length - b.length) > limit) return limit + 1;
  const n = a.length;
  const m = b.length;
  let prev2 = new Array<number>(m + 1).fill(0);
  let prev = Array.from({ length: m + 1 }, (_, j) => j);
  let cur = new Array<number>(m + 1).fill(0);
  for (let i = 1; i <= n; i++) {
    cur[0] = i;
    for (let j = 1; j <= m; j++) {
      const cost = a[i - 1] === b[j - 1] ? 0 : 1;
      let d = Math.min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost);
      if (i > 1 && j > 1 && a[i - 1] === b[j - 2] && a[i - 2] === b[j - 1]) d = Math.min(d, prev2[j - 2] + 1);
      cur[j] = d;
    }
    [prev2, prev, cur] = [prev, cur, prev2];
  }
  return prev[m];
}

/** How well a query word matches an indexed word, from 0 to 1. */
export function wordSimilarity(q: string, w: string): number {
  if (q === w) return 1;
  if (q.length >= 2 && w.startsWith(q)) return 0.8;
  if (q.length >= 4) {
    const limit = q.length >= 7 ? 2 : 1;
    if (osaDistance(q, w, limit) <= limit) return 0.6;
    if (w.length > q.length && osaDistance(q, w.slice(0, q.length), 1) <= 1) return 0.5;
  }
  return 0;
}

export const fieldWeights = { title: 6, keywords: 4, summary: 2, stepTitles: 2, body: 1 } as const;
export type SearchField = keyof typeof fieldWeights;
const fields = Object.keys(fieldWeights) as SearchField[];

/** One tutorial's texts for the index, already rendered, in both tutorial languages. */
export interface SearchDoc {
  slug: string;
  texts: Record<SearchField, string[]>;
}

interface IndexedTutorial {
  slug: string;
  /** Each field's words as positions in the index's vocabulary. */
  fields: { weight: number; ids: Int32Array }[];
}

/** The tutorials' fields over one shared vocabulary: a query word is compared with each distinct
 * word once, and the comparison is kept while the user types the words after it. */
export interface SearchIndex {
  vocab: string[];
  tutorials: IndexedTutorial[];
  memo: Map<string, Float64Array>;
}

const MEMO_WORDS = 64;

export function buildSearchIndex(docs: readonly SearchDoc[]): SearchIndex {
  const position = new Map<string, number>();
  const vocab: string[] = [];
  const idOf = (w: string) => {
    let id = position.get(w);
    if (id === undefined) {
      id = vocab.push(w) - 1;
      position.set(w, id);
    }
    return id;
  };
  const tutorials = docs.map((doc) => ({
    slug: doc.slug,
    fields: fields.map((f) => {
      const words = new Set<string>();
      for (const text of doc.texts[f]) for (const w of searchWords(text)) words.add(w);
      return { weight: fieldWeights[f], ids: Int32Array.from([...words], idOf) };
    }),
  }));
  return { vocab, tutorials, memo: new Map() };
}

export interface SearchHit {
  slug: string;
  score: number;
}

function queryWords(query: string): string[] {
  return [...new Set(searchWords(query))];
}

function similarities(index: SearchIndex, q: string): Float64Array {
  let sims = index.memo.get(q);
  if (!sims) {
    sims = Float64Array.from(index.vocab, (w) => wordSimilarity(q, w));
    if (index.memo.size >= MEMO_WORDS) index.memo.clear();
    index.memo.set(q, sims);
  }
  return sims;
}

function fieldScores(tut: IndexedTutorial, sims: Float64Array): number[] {
  return tut.fields.map(({ weight, ids }) => {
    let best = 0;
    for (let i = 0; i < ids.length; i++) {
      const s = sims[ids[i]];
      if (s > best) {
        best = s;
        if (s === 1) break;
      }
    }
    return best * weight;
  });
}

function ordered(hits: SearchHit[]): SearchHit[] {
  return hits.sort((a, b) => b.score - a.score || a.slug.localeCompare(b.slug));
}

/** Tutorials matching a query, best first; with three words or more one word may miss. */
export function searchTutorials(index: SearchIndex, query: string): SearchHit[] {
  const words = queryWords(query);
  if (words.length === 0) return [];
  const allowedMisses = words.length >= 3 ? 1 : 0;
  const sims = words.map((q) => similarities(index, q));
  const hits: SearchHit[] = [];
  for (const tut of index.tutorials) {
    let score = 0;
    let misses = 0;
    for (const qs of sims) {
      const scores = fieldScores(tut, qs);
      const best = Math.max(...scores);
      if (best === 0) {
        if (++misses > allowedMisses) break;
        continue;
      }
      const sum = scores.reduce((a, b) => a + b, 0);
      score += best + 0.2 * (sum - best);
    }
    if (misses <= allowedMisses && score > 0) hits.push({ slug: tut.slug, score });
  }
  return ordered(hits);
}

/** The tutorials an assistant answer is written from: every word counts, none has to match. */
export function topPassages(index: SearchIndex, question: string, n = 6): string[] {
  const words = queryWords(question);
  if (words.length === 0) return [];
  const sims = words.map((q) => similarities(index, q));
  const hits: SearchHit[] = [];
  for (const tut of index.tutorials) {
    let score = 0;
    for (const qs of sims) score += Math.max(...fieldScores(tut, qs));
    if (score > 0) hits.push({ slug: tut.slug, score });
  }
  return ordered(hits)
    .slice(0, n)
    .map((h) => h.slug);
}
