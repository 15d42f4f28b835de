// The questions as the backend holds them after every seed has run: each seed upserts by id in
// file order, so a later row of the same id replaces an earlier one.
import fs from "node:fs";

export interface MarkedQuestion {
  id: string;
  module: string;
  options: string[];
  correct: string;
}

const seeds = ["0024_rep_portal.sql", "0030_rep_training_content.sql"];

export function markedQuestions(): Map<string, MarkedQuestion> {
  const out = new Map<string, MarkedQuestion>();
  for (const file of seeds) {
    const sql = fs.readFileSync(new URL(`../../../../backend/migrations/${file}`, import.meta.url), "utf8");
    for (const m of sql.matchAll(/\('([a-z]+\.q\d+)', '([a-z]+)', ARRAY\[([^\]]*)\], '([a-z]+)'/g))
      out.set(m[1], { id: m[1], module: m[2], options: m[3].replace(/'/g, "").split(", "), correct: m[4] });
  }
  return out;
}
