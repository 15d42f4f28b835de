// Drawing quizzes. The backend accepts only sets of these shapes, so the counts here and there
// must agree: a part's quiz holds up to 5 of its questions, the final up to 20 with an equal
// share from every part.
import type { TrainingModule, TrainingQuestion } from "./types";

export const QUIZ_SIZE = 5;
export const FINAL_SIZE = 20;

type Random = () => number;

/** A uniform shuffle into a new list. */
export function shuffle<T>(list: readonly T[], random: Random = Math.random): T[] {
  const out = [...list];
  for (let i = out.length - 1; i > 0; i--) {
    const j = Math.floor(random() * (i + 1));
    [out[i], out[j]] = [out[j], out[i]];
  }
  return out;
}

const withShuffledOptions = (q: TrainingQuestion, random: Random): TrainingQuestion => ({ ...q, options: shuffle(q.options, random) });

export function drawModuleQuiz(module: TrainingModule, random: Random = Math.random): TrainingQuestion[] {
  return shuffle(module.questions, random)
    .slice(0, QUIZ_SIZE)
    .map((q) => withShuffledOptions(q, random));
}

export function finalSize(modules: readonly TrainingModule[]): number {
  return Math.min(FINAL_SIZE, modules.reduce((n, m) => n + m.questions.length, 0));
}

export function drawFinal(modules: readonly TrainingModule[], random: Random = Math.random): TrainingQuestion[] {
  const n = finalSize(modules);
  if (!modules.length) return [];
  const share = Math.floor(n / modules.length);
  const picked: TrainingQuestion[] = [];
  const pool: TrainingQuestion[] = [];
  for (const m of modules) {
    const mixed = shuffle(m.questions, random);
    picked.push(...mixed.slice(0, share));
    pool.push(...mixed.slice(share));
  }
  picked.push(...shuffle(pool, random).slice(0, n - picked.length));
  return shuffle(picked, random).map((q) => withShuffledOptions(q, random));
}
