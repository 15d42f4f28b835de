// A quiz as the phone shows it. The backend draws each try (a part's quiz holds up to 5 of its
// questions, the final up to 20 with an equal share from every part) and marks it against that
// draw; the phone shows the drawn questions with their options moved about.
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

export function finalSize(modules: readonly TrainingModule[]): number {
  return Math.min(FINAL_SIZE, modules.reduce((n, m) => n + m.questions.length, 0));
}

/**
 * The questions of a try as the backend drew them (rep_training_draw), in its order, each with
 * its options moved about; null when one of them is not in this phone's course, which is then
 * older or newer than the backend's.
 */
export function quizFromDraw(modules: readonly TrainingModule[], ids: readonly string[], random: Random = Math.random): TrainingQuestion[] | null {
  const byId = new Map(modules.flatMap((m) => m.questions.map((q) => [q.id, q] as const)));
  const questions = ids.map((id) => byId.get(id));
  if (!questions.length || questions.some((q) => !q)) return null;
  return (questions as TrainingQuestion[]).map((q) => withShuffledOptions(q, random));
}
