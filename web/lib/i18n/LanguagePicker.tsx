import type { CSSProperties } from "react";
import { languageNames, languages, type Language } from "./languages";
import { setLanguage, useLanguageChoice } from "./store";

export interface LanguagePickerProps {
  /** Called after the choice is stored. */
  onChosen?: (language: Language) => void;
  /** Let the buttons come in one after another (the start screen). */
  staggered?: boolean;
}

/** The four languages, each named in itself. */
export function LanguagePicker({ onChosen, staggered }: LanguagePickerProps) {
  const chosen = useLanguageChoice();
  return (
    <div className="language-picker" role="group">
      {languages.map((language, index) => {
        const style: CSSProperties | undefined = staggered
          ? { animation: "tellimoro-rise 240ms ease-out both", animationDelay: `${index * 80}ms` }
          : undefined;
        return (
          <button
            key={language}
            type="button"
            lang={language}
            aria-pressed={chosen === language}
            className={chosen === language ? "language selected" : "language"}
            style={style}
            onClick={() => {
              setLanguage(language);
              onChosen?.(language);
            }}
          >
            {languageNames[language]}
          </button>
        );
      })}
    </div>
  );
}
