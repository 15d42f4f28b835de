// Texts drawn so that a line never breaks inside a hyphenated word: a title that wraps goes on
// at a space, "End-of-day" / "cash-up", never "cash-" / "up". What the text says (and its
// accessible name) is unchanged.
import type { ReactNode } from "react";

const HYPHENATED = /(\S*[\p{L}\p{N}]-[\p{L}\p{N}]\S*)/u;

export function keepHyphenated(text: ReactNode): ReactNode {
  if (typeof text !== "string" || !HYPHENATED.test(text)) return text;
  return text.split(HYPHENATED).map((part, i) =>
    i % 2 ? (
      <span key={i} className="keep-whole">
        {part}
      </span>
    ) : (
      part
    ),
  );
}
