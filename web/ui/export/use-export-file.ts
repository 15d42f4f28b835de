// Making an export file and handing it on; one at a time, with the share of rows done so far.
import { useCallback, useState } from "react";
import { csvBlob, exportFileName, workbookBlob, type ExportSheet } from "../../lib/export";
import { translate } from "../../lib/i18n";
import { useT } from "../../lib/i18n/useT";
import { toast } from "../kit";
import { saveBlob, shareBlob } from "./file-actions";

type Kind = "xlsx" | "csv";

async function makeFile(sheets: ExportSheet[], kind: Kind, progress: (rows: number) => void): Promise<Blob> {
  return kind === "xlsx" ? workbookBlob(sheets, progress) : csvBlob(sheets[0], progress);
}

export function useExportFile({ shop, from, to }: { shop: string; from: number; to: number }) {
  const t = useT();
  const [progress, setProgress] = useState<number | null>(null);

  const run = useCallback(
    async (sheets: ExportSheet[], kind: Kind, deliver: (blob: Blob, name: string) => Promise<void>) => {
      const total = Math.max(1, sheets.reduce((n, s) => n + s.rows.length, 0));
      setProgress(0);
      let blob: Blob;
      try {
        blob = await makeFile(sheets, kind, (rows) => setProgress(Math.min(100, Math.floor((rows / total) * 100))));
      } catch {
        setProgress(null);
        toast.error(t("otExFailed"));
        return;
      }
      const label = kind === "xlsx" ? translate("en", "otExFileName") : sheets[0].name;
      try {
        await deliver(blob, exportFileName(shop, label, from, to, kind));
      } finally {
        setProgress(null);
      }
    },
    [shop, from, to, t],
  );

  const save = useCallback(
    (sheets: ExportSheet[], kind: Kind) =>
      run(sheets, kind, async (blob, name) => {
        // In the desktop program only once the file is really in the Downloads folder.
        if (await saveBlob(blob, name)) toast.success(t("otExSaved"));
      }),
    [run, t],
  );

  const share = useCallback(
    (sheets: ExportSheet[], kind: Kind) =>
      run(sheets, kind, async (blob, name) => {
        try {
          if ((await shareBlob(blob, name, t("otExTitle"))) === "missing") toast.error(t("otExShareMissing"));
        } catch {
          toast.error(t("otExShareMissing"));
        }
      }),
    [run, t],
  );

  return { save, share, progress, busy: progress !== null };
}
