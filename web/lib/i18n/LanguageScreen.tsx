import { LanguagePicker } from "./LanguagePicker";
import type { Language } from "./languages";

// The screen comes before any language is known, so its words stand in all four languages
// at once rather than coming from the dictionaries.
const rise = "@keyframes tellimoro-rise{from{opacity:0;transform:translateY(8px)}to{opacity:1;transform:none}}";

export function LanguageScreen({ onChosen }: { onChosen?: (language: Language) => void }) {
  return (
    <main className="start-screen language-screen">
      <style>{rise}</style>
      <div className="brand">
        <svg className="logo" viewBox="0 0 48 48" width="56" height="56" aria-hidden="true">
          <rect width="48" height="48" rx="12" fill="currentColor" />
          <path d="M14 16h20v5h-7.5v15h-5V21H14z" fill="#fff" />
        </svg>
        <span className="wordmark">Tellimoro</span>
      </div>
      <h1>Choose your language</h1>
      <p lang="sw">Chagua lugha yako</p>
      <p lang="fr">Choisissez votre langue · Escolha o seu idioma</p>
      <LanguagePicker staggered onChosen={onChosen} />
    </main>
  );
}
