// The texts of one language, in a chunk of their own: a page loads only the language it shows
// (and English, the fall-back, which comes with the code).
import type { Dictionary } from "./dictionaries";

export default import.meta.glob<{ default: Dictionary }>("./dict/*.sw.json", { eager: true });
