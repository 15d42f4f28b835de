// A page that mounts the language choice on its own, for browser tests: the start screen
// while no language is chosen, then a few translated texts and the picker to change it.
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { LanguagePicker, LanguageScreen, getStoredLanguage, languageReady, useLanguageChoice, useT } from "..";

function Harness() {
  const choice = useLanguageChoice();
  const t = useT();
  if (!choice) return <LanguageScreen />;
  return (
    <main>
      <h1 data-testid="title">{t("language")}</h1>
      <p data-testid="pending">{t("syncPending", { count: 3 })}</p>
      <LanguagePicker />
    </main>
  );
}

const stored = getStoredLanguage();
if (stored) document.documentElement.lang = stored;

// As the application does: the chosen language's texts first, then the first drawing.
void languageReady().then(() =>
  createRoot(document.getElementById("root")!).render(
    <StrictMode>
      <Harness />
    </StrictMode>,
  ),
);
