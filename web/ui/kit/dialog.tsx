// A centred dialog (the desk's search and shortcut lists); sheets are for everything else.
import type { ReactNode } from "react";
import * as RadixDialog from "@radix-ui/react-dialog";

export function Dialog({ open, onOpenChange, title, children, className }: { open: boolean; onOpenChange: (open: boolean) => void; title: string; children: ReactNode; className?: string }) {
  return (
    <RadixDialog.Root open={open} onOpenChange={onOpenChange}>
      <RadixDialog.Portal>
        <RadixDialog.Overlay className="sheet-overlay" />
        <RadixDialog.Content className={`dialog${className ? ` ${className}` : ""}`} aria-describedby={undefined}>
          <RadixDialog.Title className="sr-only">{title}</RadixDialog.Title>
          {children}
        </RadixDialog.Content>
      </RadixDialog.Portal>
    </RadixDialog.Root>
  );
}
