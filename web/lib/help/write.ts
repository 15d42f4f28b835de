// Shorthands for writing tutorial articles: every text is an English and Kiswahili pair.
// French and Portuguese readers read the English text, so the words they search with are written
// into the English keywords.
import type { Bi, TutorialArticle, TutorialStep } from "./types";

export const b = (en: string, sw: string): Bi => ({ en, sw });

export const step = (title: Bi, more: Omit<TutorialStep, "title"> = {}): TutorialStep => ({ title, ...more });

export const problem = (problem: Bi, fix: Bi) => ({ problem, fix });

/** The date a tutorial was last walked through in the app. */
export const CHECKED = "2026-12-16";

export const article = (a: Omit<TutorialArticle, "checked"> & { checked?: string }): TutorialArticle => ({ checked: CHECKED, ...a });
