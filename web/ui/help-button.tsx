// The help button of a page header: the first tutorial of the current route that the viewer may
// see. The help library brings the tutorials; until then no route has one and nothing is drawn.
import { CircleHelp } from "lucide-react";
import { Link, useLocation } from "react-router";
import { useT } from "../lib/i18n/useT";

export type TutorialFinder = (path: string) => string | null;
let findTutorial: TutorialFinder = () => null;

/** The help library registers how a route's first visible tutorial is found. */
export function setTutorialFinder(finder: TutorialFinder): void {
  findTutorial = finder;
}

export function HelpButton() {
  const t = useT();
  const { pathname } = useLocation();
  const slug = findTutorial(pathname);
  if (!slug) return null;
  return (
    <Link to={`/more/help/${encodeURIComponent(slug)}`} className="help-button" aria-label={t("helpScreenButton")} title={t("helpScreenButton")}>
      <CircleHelp aria-hidden="true" />
    </Link>
  );
}
