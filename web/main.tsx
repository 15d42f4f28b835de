import { StrictMode, useEffect } from "react";
import { createRoot } from "react-dom/client";
import { Toaster } from "sonner";
import { setActiveIndustry, useLanguage } from "./lib/i18n/store";
import { setCountry } from "./lib/region/current";
import { pathClass, prepareRoot, startRoot } from "./native/start";
import { useCurrentBusiness } from "./native/start-hooks";

const startPath = window.location.pathname;
prepareRoot(startPath);

function Root() {
  const language = useLanguage();
  const business = useCurrentBusiness();
  const onAppPath = pathClass(startPath) === "app";

  useEffect(() => startRoot(startPath), []);
  useEffect(() => {
    if (onAppPath) document.documentElement.lang = language;
  }, [onAppPath, language]);
  useEffect(() => {
    if (!business) return;
    setActiveIndustry(business.preset ?? null);
    setCountry(business.settings?.country);
  }, [business]);

  return (
    <>
      <Toaster position="top-center" />
      <main>
        <h1>Tellimoro</h1>
      </main>
    </>
  );
}

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <Root />
  </StrictMode>,
);
