import { Link } from "react-router";
import { TriangleAlert } from "lucide-react";
import { useT } from "../../lib/i18n/useT";
import { needsSignInAgain } from "../../data/account";
import "./account.css";

export const ACCOUNT_PAGE = "/more/account";

/**
 * The header's warning pill of a device that has seen an account but is signed out: its
 * records no longer reach the backend until someone signs in again. Nothing otherwise.
 */
export function SignInPill() {
  const t = useT();
  const needed = needsSignInAgain();
  if (!needed) return null;
  return (
    <Link to={ACCOUNT_PAGE} className="pill tone-warning sign-in-pill" aria-label={t("signInAgain")}>
      <TriangleAlert aria-hidden="true" />
      <span>{t("signInAgainShort")}</span>
    </Link>
  );
}
