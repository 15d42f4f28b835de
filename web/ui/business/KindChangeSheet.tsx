// Changing the business kind from the business details: the picker, then a confirmation. The
// kind's preset applies at once, not with the form's save.
import { useState } from "react";
import { applyIndustry } from "../../data/business";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { IndustryPicker, industryPreset, industryText } from "../../lib/industries";
import { Button, Sheet, toast } from "../kit";

export function KindChangeSheet({ open, onOpenChange, current }: { open: boolean; onOpenChange: (open: boolean) => void; current: string }) {
  const t = useT();
  const language = useLanguage();
  const [asked, setAsked] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const name = (id: string) => industryText(industryPreset(id).name, language);

  const close = (next: boolean) => {
    if (!next) setAsked(null);
    onOpenChange(next);
  };

  const confirm = async () => {
    if (!asked) return;
    setBusy(true);
    try {
      await applyIndustry(asked, language === "sw" ? "sw" : "en");
      toast.success(t("industrySwitched", { industry: name(asked) }));
      close(false);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Sheet
      open={open}
      onOpenChange={close}
      title={asked ? t("industrySwitchTitle", { industry: name(asked) }) : t("industryChange")}
      description={asked ? t("industrySwitchBody") : t("industryHint")}
    >
      {asked ? (
        <div className="sheet-actions">
          <Button disabled={busy} onClick={() => void confirm()}>
            {t("change")}
          </Button>
          <Button kind="secondary" onClick={() => setAsked(null)}>
            {t("back")}
          </Button>
        </div>
      ) : (
        <IndustryPicker value={current} onChange={(id) => (id === current ? close(false) : setAsked(id))} />
      )}
    </Sheet>
  );
}
