// Signing out deletes the shops still waiting on this phone, so the rep is asked first.
import { Sheet } from "../kit";
import type { RepT } from "./copy";

export function SignOutSheet({ t, open, onOpenChange, count, onConfirm }: { t: RepT; open: boolean; onOpenChange: (open: boolean) => void; count: number; onConfirm: () => Promise<void> }) {
  return (
    <Sheet open={open} onOpenChange={onOpenChange} title={t("signOutTitle")}>
      <p className="confirm-body">{t("signOutBody", { n: count })}</p>
      <div className="sheet-actions">
        <button type="button" className="btn btn-secondary" onClick={() => onOpenChange(false)}>
          {t("keepSignedIn")}
        </button>
        <button
          type="button"
          className="btn btn-danger"
          onClick={() => {
            onOpenChange(false);
            void onConfirm();
          }}
        >
          {t("signOutAnyway")}
        </button>
      </div>
    </Sheet>
  );
}
