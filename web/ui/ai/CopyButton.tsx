import { Copy } from "lucide-react";
import { useT } from "../../lib/i18n/useT";
import { Button, toast } from "../kit";

/** Copies a text to the clipboard and says so. */
export function CopyButton({ text, label }: { text: string; label?: string }) {
  const t = useT();
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(text);
      toast.success(t("msgCopied"));
    } catch {
      toast.error(t("aiFailed"));
    }
  };
  return (
    <Button kind="secondary" onClick={() => void copy()}>
      <Copy aria-hidden="true" /> {label ?? t("msgCopy")}
    </Button>
  );
}
