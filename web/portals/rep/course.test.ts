// The course holds every part's lessons and questions, and the backend marks each question
// against exactly one of the options the phone shows.
import { describe, expect, it } from "vitest";
import { entryBySlug } from "../../lib/help/tutorials";
import { repTrainingModules } from "./course";
import { markedQuestions } from "./testing/marked-questions";

const size: Record<string, [lessons: number, questions: number]> = {
  welcome: [4, 6],
  selling: [5, 9],
  money: [5, 8],
  stock: [5, 8],
  industries: [4, 6],
  setup: [4, 8],
  pitch: [4, 6],
  pay: [4, 7],
};

describe("rep training course", () => {
  it("gives every part its lessons and questions, in both languages", () => {
    expect(Object.fromEntries(repTrainingModules.map((m) => [m.id, [m.lessons.length, m.questions.length]]))).toEqual(size);
    const texts = repTrainingModules.flatMap((m) => [
      m.title, m.summary,
      ...m.lessons.flatMap((l) => [l.title, ...l.points, ...(l.tip ? [l.tip] : [])]),
      ...m.questions.flatMap((q) => [q.prompt, ...q.options.map((o) => o.text)]),
    ]);
    expect(texts.filter((t) => !t.en.trim() || !t.sw.trim())).toEqual([]);
    const slugs = repTrainingModules.flatMap((m) => m.lessons.flatMap((l) => l.help ?? []));
    expect(slugs.filter((s) => !entryBySlug.has(s))).toEqual([]);
  });

  it("has exactly one right answer among each question's options, with its explanation", () => {
    const marked = markedQuestions();
    for (const m of repTrainingModules)
      for (const q of m.questions) {
        const ids = q.options.map((o) => o.id);
        expect(new Set(ids).size, q.id).toBe(ids.length);
        expect(ids.every((id) => /^[a-d]$/.test(id)), q.id).toBe(true);
        expect(ids.filter((id) => id === marked.get(q.id)?.correct), q.id).toHaveLength(1);
      }
  });
});
