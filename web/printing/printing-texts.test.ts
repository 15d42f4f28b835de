import { describe, expect, it } from "vitest";
import en from "../lib/i18n/dict/printing.en.json";
import fr from "../lib/i18n/dict/printing.fr.json";
import pt from "../lib/i18n/dict/printing.pt.json";
import sw from "../lib/i18n/dict/printing.sw.json";

// The desktop program runs on Linux: its printer texts may not send the user to Windows.
describe("printer texts", () => {
  it.each([["en", en], ["fr", fr], ["pt", pt], ["sw", sw]] as const)("%s names no other system", (_, dict) => {
    for (const [key, text] of Object.entries(dict)) expect(`${key}: ${text}`).not.toMatch(/Windows|macOS|Mac\b/);
  });
});
