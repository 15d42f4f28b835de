// The help button of a page header: the first tutorial of the current screen that the viewer
// may see. Only that screen's tutorial chunks are loaded; with none visible nothing is drawn.
import { CircleHelp } from "lucide-react";
import { Link, useLocation } from "react-router";
import { useRouteTutorial } from "../lib/help/hooks";
import { useT } from "../lib/i18n/useT";

/** `path` names the screen when it is not the address's own (a desk table under an open record). */
export function HelpButton({ path }: { path?: string }) {
  const t = useT();
  const { pathname } = useLocation();
  const slug = useRouteTutorial(path ?? pathname);
  if (!slug) return null;
  return (
    <Link to={`/more/help/${encodeURIComponent(slug)}`} className="help-button" aria-label={t("helpScreenButton")} title={t("helpScreenButton")}>
      <CircleHelp aria-hidden="true" />
    </Link>
  );
}
