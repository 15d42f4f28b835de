// The first step of the list import: the typed or pasted list, or a chosen file read into it.
import { useId, useRef, useState } from "react";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { LIST_FILE_TYPES, ListFileError, readListFile, type FileContent } from "../../lib/import/files";
import { Button, ButtonLink } from "../kit";

// Reading a shop's whole list holds the page for a moment, so the button that says so is drawn
// first; a file of a couple of thousand lines or fewer is read within the frame.
const SAY_READING_BYTES = 64 * 1024;
const painted = () => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

const KIND_KEYS: Record<FileContent, string> = {
  text: "importKindText",
  workbook: "importKindWorkbook",
  "old-workbook": "importKindOldWorkbook",
  pdf: "importKindPdf",
  picture: "importKindPicture",
};

export function ListEntry(props: {
  text: string;
  onText: (text: string, fromFile: boolean) => void;
  onCheck: () => void;
  photoOn: boolean;
  error: string | null;
}) {
  const t = useT();
  const language = useLanguage();
  const id = useId();
  const file = useRef<HTMLInputElement>(null);
  const [fileError, setFileError] = useState<string | null>(null);
  const [reading, setReading] = useState<string | null>(null);

  const choose = async (chosen: File | undefined) => {
    if (!chosen) return;
    setFileError(null);
    setReading(chosen.name);
    try {
      const bytes = new Uint8Array(await chosen.arrayBuffer());
      if (bytes.length > SAY_READING_BYTES) await painted();
      const text = await readListFile(chosen.name, bytes, language);
      props.onText(text, true);
    } catch (e) {
      // The list typed so far stays as it was.
      if (e instanceof ListFileError && e.code === "mismatch" && e.content) {
        setFileError(t("importFileMismatch", { name: chosen.name, kind: t(KIND_KEYS[e.content]) }));
      } else setFileError(t("importFileError"));
    } finally {
      setReading(null);
      if (file.current) file.current.value = "";
    }
  };

  const error = fileError ?? props.error;
  return (
    <>
      <p className="hint">{t("importHint")}</p>
      <div className="field">
        <label htmlFor={id}>{t("importList")}</label>
        <textarea id={id} value={props.text} placeholder={t("importPlaceholder").split(" · ").join("\n")} rows={8} onChange={(e) => props.onText(e.target.value, false)} />
      </div>
      <div className="import-actions">
        <Button disabled={reading != null || props.text.trim() === ""} onClick={props.onCheck}>
          {t("importCheck")}
        </Button>
        <Button kind="secondary" disabled={reading != null} aria-busy={reading != null || undefined} onClick={() => file.current?.click()}>
          {reading == null ? t("importChooseFile") : <span role="status">{t("importReading", { name: reading })}</span>}
        </Button>
        <input ref={file} type="file" accept={LIST_FILE_TYPES} aria-label={t("importChooseFile")} onChange={(e) => void choose(e.target.files?.[0])} />
        <p className="hint">{t("importFileHint")}</p>
        {props.photoOn && (
          <ButtonLink kind="secondary" to="/more/import?kind=products">
            {t("importFromPhoto")}
          </ButtonLink>
        )}
      </div>
      {error && (
        <p className="import-error" role="alert">
          {error}
        </p>
      )}
    </>
  );
}
