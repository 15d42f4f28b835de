import { StrictMode, useEffect } from "react";
import { createRoot } from "react-dom/client";
import { RouterProvider } from "react-router/dom";
import { Toaster } from "sonner";
import { languageReady } from "./lib/i18n/store";
import { pathClass, prepareRoot, startRoot } from "./native/start";
import { preloadAppGate } from "./ui/RootLayout";
import { createAppRouter } from "./ui/router";
import "./styles/app.css";

const startPath = window.location.pathname;
prepareRoot(startPath);
// Application and admin pages need the gate's code at once; site pages fetch it when needed.
if (pathClass(startPath) !== "site") void preloadAppGate();

const router = createAppRouter();

function Root() {
  useEffect(() => startRoot(startPath), []);
  return (
    <>
      <RouterProvider router={router} />
      <Toaster position="top-center" />
    </>
  );
}

// The chosen language's texts come in a chunk of their own; the first drawing waits for them
// rather than flash English.
void languageReady().then(() =>
  createRoot(document.getElementById("root")!).render(
    <StrictMode>
      <Root />
    </StrictMode>,
  ),
);
