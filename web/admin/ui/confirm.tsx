// The console's confirmation dialog: it closes only when the confirmed action reports success.
import { useState, type ReactNode } from "react";
import { Dialog } from "../../ui/kit";

export function ConfirmDialog({ open, onOpenChange, title, body, confirmLabel, busyLabel, confirmDisabled, onConfirm, children, cancelLabel = "Cancel", onCancel, closable = true }: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: string;
  body?: ReactNode;
  confirmLabel: string;
  busyLabel?: string;
  confirmDisabled?: boolean;
  onConfirm: () => Promise<boolean>;
  children?: ReactNode;
  cancelLabel?: string;
  onCancel?: () => void;
  closable?: boolean;
}) {
  const [busy, setBusy] = useState(false);
  const run = async () => {
    setBusy(true);
    try {
      if (await onConfirm()) onOpenChange(false);
    } finally {
      setBusy(false);
    }
  };
  return (
    <Dialog open={open} onOpenChange={(next) => (busy || (!closable && !next) ? undefined : onOpenChange(next))} title={title} className="admin-dialog">
      <h2>{title}</h2>
      {body ? <div className="admin-dialog-body">{body}</div> : null}
      {children}
      <div className="admin-actions">
        <button type="button" className="btn btn-secondary btn-small" disabled={busy} onClick={() => (onCancel ? onCancel() : onOpenChange(false))}>
          {cancelLabel}
        </button>
        <button type="button" className="btn btn-danger btn-small" disabled={busy || confirmDisabled} onClick={() => void run()}>
          {busy && busyLabel ? busyLabel : confirmLabel}
        </button>
      </div>
    </Dialog>
  );
}
