// A try the backend drew is shown with the course's questions, and the course on the phone
// names the same questions and options as the answers the backend marks against.
import { describe, expect, it } from "vitest";
import { repTrainingModules } from "./course";
import { daysLate, daysLeftInMonth, nairobiToday } from "./dates";
import { markedQuestions } from "./testing/marked-questions";
import { quizFromDraw, shuffle } from "./quiz";
import type { TrainingModule } from "./types";

const fake = (id: string, n: number): TrainingModule => ({
  id, title: { en: id, sw: id }, summary: { en: "", sw: "" }, minutes: 1, lessons: [],
  questions: Array.from({ length: n }, (_, i) => ({ id: `${id}.q${i + 1}`, prompt: { en: "", sw: "" }, options: ["a", "b", "c", "d"].map((o) => ({ id: o, text: { en: o, sw: o } })) })),
});

describe("rep training quizzes", () => {
  it("shows the questions drawn in their order, with options moved but kept with their texts", () => {
    const course = [fake("m", 6), fake("n", 3)];
    const ids = ["m.q4", "n.q1", "m.q2"];
    const quiz = quizFromDraw(course, ids)!;
    expect(quiz.map((q) => q.id)).toEqual(ids);
    for (const q of quiz) for (const o of q.options) expect(o.text.en).toBe(o.id);
    const orders = new Set(Array.from({ length: 20 }, () => JSON.stringify(quizFromDraw(course, ids)!.map((q) => q.options.map((o) => o.id)))));
    expect(orders.size).toBeGreaterThan(1);
  });

  it("has no quiz for a draw naming a question this phone's course does not hold", () => {
    expect(quizFromDraw([fake("m", 6)], ["m.q1", "m.q7"])).toBeNull();
    expect(quizFromDraw([fake("m", 6)], [])).toBeNull();
  });

  it("shuffles by swapping each position from the last down with an earlier or equal one", () => {
    expect(shuffle([1, 2, 3, 4], () => 0)).toEqual([2, 3, 4, 1]);
    expect(shuffle([1, 2, 3, 4], () => 0.999)).toEqual([1, 2, 3, 4]);
  });

  it("names in the course exactly the questions and options the backend marks", () => {
    const byId = (a: (string | string[])[], b: (string | string[])[]) => String(a[0]).localeCompare(String(b[0]));
    const rows = [...markedQuestions().values()].map((r) => [r.id, r.module, r.options]).sort(byId);
    const course = repTrainingModules.flatMap((m) => m.questions.map((q) => [q.id, m.id, q.options.map((o) => o.id)])).sort(byId);
    expect(course).toEqual(rows);
    expect(repTrainingModules.map((m) => m.id)).toEqual(["welcome", "selling", "money", "stock", "industries", "setup", "pitch", "pay"]);
  });
});

describe("Nairobi dates", () => {
  it("counts days late and the days left in the month by Nairobi's calendar", () => {
    const at = Date.parse("2026-03-31T22:30:00Z"); // already 1 April in Nairobi
    expect(nairobiToday(at)).toBe("2026-04-01");
    expect(daysLate("2026-03-31", at)).toBe(1);
    expect(daysLate("2026-04-01", at)).toBe(0);
    expect(daysLeftInMonth(at)).toBe(30);
    expect(daysLeftInMonth(Date.parse("2026-04-30T10:00:00Z"))).toBe(1);
  });
});
