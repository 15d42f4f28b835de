// The list of the desk's keys, for a counter with a keyboard.
import { Dialog } from "../kit";
import { useT } from "../../lib/i18n/useT";

export const shortcutList: readonly { keys: string; labelKey: string }[] = [
  { keys: "F2", labelKey: "keyNewSale" },
  { keys: "Ctrl + K", labelKey: "keyFind" },
  { keys: "/", labelKey: "keySearch" },
  { keys: "Enter", labelKey: "keyAddFirst" },
  { keys: "F4", labelKey: "keyCustomer" },
  { keys: "F9", labelKey: "keySave" },
  { keys: "Ctrl + Enter", labelKey: "keySave" },
  { keys: "Alt + 1 … 5", labelKey: "keyMenu" },
  { keys: "Esc", labelKey: "keyClose" },
  { keys: "F1", labelKey: "keyHelp" },
];

export function ShortcutsDialog({ open, onOpenChange }: { open: boolean; onOpenChange: (open: boolean) => void }) {
  const t = useT();
  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={t("deskShortcuts")} className="shortcuts-dialog">
      <div className="dialog-body">
        <h2 className="dialog-title">{t("deskShortcuts")}</h2>
        <p className="hint">{t("deskShortcutsHint")}</p>
        <dl className="shortcut-list">
          {shortcutList.map((s) => (
            <div key={s.keys} className="shortcut-row">
              <dt>
                <kbd>{s.keys}</kbd>
              </dt>
              <dd>{t(s.labelKey)}</dd>
            </div>
          ))}
        </dl>
        <p className="hint">{t("keyScannerNote")}</p>
      </div>
    </Dialog>
  );
}
