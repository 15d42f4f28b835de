// The kit's dialog: a drawer from the bottom on the phone, a centred dialog on wide screens
// that only its handle drags.
import { useEffect, useState, type ReactNode } from "react";
import { Drawer } from "vaul";
import { useT } from "../../lib/i18n/useT";
import { useWideScreen } from "./media";

let openSheets = 0;
/** Whether a sheet is open; page shortcuts stay quiet meanwhile unless made for sheets. */
export function isSheetOpen(): boolean {
  return openSheets > 0;
}

function useCountOpen(open: boolean): void {
  useEffect(() => {
    if (!open) return;
    openSheets += 1;
    return () => {
      openSheets -= 1;
    };
  }, [open]);
}

export interface SheetProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: ReactNode;
  description?: ReactNode;
  children?: ReactNode;
  /**
   * Where the focus goes when the sheet closes, when not back to what opened it (which may be
   * gone by then): null or nothing found leaves the sheet's own choice.
   */
  focusOnClose?: () => HTMLElement | null;
}

export function Sheet({ open, onOpenChange, title, description, children, focusOnClose }: SheetProps) {
  const wide = useWideScreen();
  useCountOpen(open);
  const closeFocus = (e: Event) => {
    const to = focusOnClose?.();
    if (!to) return;
    e.preventDefault();
    to.focus();
  };
  return (
    <Drawer.Root open={open} onOpenChange={onOpenChange} handleOnly={wide} shouldScaleBackground={false} repositionInputs={false}>
      <Drawer.Portal>
        <Drawer.Overlay className="sheet-overlay" />
        <Drawer.Content className={wide ? "sheet sheet-dialog" : "sheet sheet-drawer"} onCloseAutoFocus={focusOnClose ? closeFocus : undefined}>
          <Drawer.Handle className="sheet-handle" />
          <Drawer.Title className="sheet-title">{title}</Drawer.Title>
          {description ? (
            <Drawer.Description className="sheet-description">{description}</Drawer.Description>
          ) : (
            <Drawer.Description className="sr-only">{title}</Drawer.Description>
          )}
          <div className="sheet-body">{children}</div>
        </Drawer.Content>
      </Drawer.Portal>
    </Drawer.Root>
  );
}

export interface ConfirmSheetProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: ReactNode;
  body: ReactNode;
  confirmLabel: ReactNode;
  /** Runs to its end before the sheet closes. */
  onConfirm: () => unknown | Promise<unknown>;
}

export function ConfirmSheet({ open, onOpenChange, title, body, confirmLabel, onConfirm }: ConfirmSheetProps) {
  const t = useT();
  const [busy, setBusy] = useState(false);
  const confirm = async () => {
    setBusy(true);
    try {
      await onConfirm();
      onOpenChange(false);
    } finally {
      setBusy(false);
    }
  };
  return (
    <Sheet open={open} onOpenChange={onOpenChange} title={title}>
      <p className="confirm-body">{body}</p>
      <div className="sheet-actions">
        <button type="button" className="btn btn-danger" disabled={busy} onClick={() => void confirm()}>
          {confirmLabel}
        </button>
        <button type="button" className="btn btn-secondary" onClick={() => onOpenChange(false)}>
          {t("cancel")}
        </button>
      </div>
    </Sheet>
  );
}
