import { useEffect } from "react";
import { Link, useRevalidator, useRouteError } from "react-router";
import { useT } from "../lib/i18n/useT";
import { appPageHead, usePageHead } from "./head";

/** Where screen errors are reported; the usage reports put their reporter here. */
let reportScreenError: (error: unknown) => void = () => {};
export function setScreenErrorReporter(report: (error: unknown) => void): void {
  reportScreenError = report;
}

export function NotFoundPage() {
  const t = useT();
  // Kept out of search engines, also below a site route whose pages may be indexed (/guides/…).
  usePageHead(appPageHead(t("notFoundTitle"), t("notFoundText")));
  return (
    <section className="page status-page" data-page="not-found">
      <p className="status-code">404</p>
      <h1>{t("notFoundTitle")}</h1>
      <p className="hint">{t("notFoundText")}</p>
      <Link to="/app" className="btn btn-primary">
        {t("goHome")}
      </Link>
    </section>
  );
}

export function RootErrorPage() {
  const t = useT();
  const error = useRouteError();
  const revalidator = useRevalidator();
  useEffect(() => {
    console.error(error);
    try {
      reportScreenError(error);
    } catch {
      // a broken reporter must not break the error page
    }
  }, [error]);
  // An address whose search part the page cannot read (a word where a yes or no belongs) is the
  // address's fault, not ours, and trying it again changes nothing.
  // (Told by its name: importing the route table here would close a loop of modules.)
  const address = error instanceof Error && error.name === "SearchParamError";
  return (
    <section className="page status-page" data-page="error" role="alert">
      <h1>{t("errorPageTitle")}</h1>
      <p className="hint">{t(address ? "errorAddressText" : "errorPageText")}</p>
      {address ? null : (
        <button type="button" className="btn btn-primary" onClick={() => void revalidator.revalidate()}>
          {t("tryAgain")}
        </button>
      )}
      <Link to="/" className={address ? "btn btn-primary" : "btn btn-secondary"}>
        {t("goHome")}
      </Link>
    </section>
  );
}
