// The interface's four languages. Their names, date locales and texts belong to web/lib/i18n; the
// business record needs only to know a language when it sees one.
export type Language = "en" | "sw" | "fr" | "pt";

export const languages: readonly Language[] = ["en", "sw", "fr", "pt"];

export function isLanguage(value: unknown): value is Language {
  return value === "en" || value === "sw" || value === "fr" || value === "pt";
}
