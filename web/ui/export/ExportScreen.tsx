// The accounting export: a period, the parts to include and the file type; then the files with
// their row counts, saved or shared from this device.
import { useMemo, useState } from "react";
import { FileSpreadsheet, FileText } from "lucide-react";
import { useBusiness, useRole } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { pageGate } from "../../data/rights";
import { EXPORT_PARTS, PART_NAME_KEYS, exportSheets, methodLabeller, type ExportPart, type ExportSheet } from "../../lib/export";
import { translate } from "../../lib/i18n";
import { useT } from "../../lib/i18n/useT";
import { useCountry } from "../../lib/region";
import { Button, ChoiceGroup, EmptyState, ListSkeleton, SwitchRow } from "../kit";
import { PageGateView } from "../page-gate";
import { PageHeader } from "../page-header";
import { usePeriodPicker } from "../today/period-picker";
import { canShareFiles } from "./file-actions";
import { useExportFile } from "./use-export-file";
import { useExportTables } from "./use-export-tables";
import "./export.css";

type Format = "xlsx" | "csv";
const DEFAULT_PARTS: ExportPart[] = ["sales", "payments", "expenses"];
const english = (key: string) => translate("en", key);

function PartList({ sheets, rowsText }: { sheets: ExportSheet[]; rowsText: (n: number) => string }) {
  const t = useT();
  return (
    <ul className="card export-parts">
      {sheets.map((s) => (
        <li key={s.part} className="export-part" data-part={s.part}>
          <FileSpreadsheet aria-hidden="true" />
          <span className="export-part-name">{t(PART_NAME_KEYS[s.part])}</span>
          <span className="hint export-rows">{rowsText(s.rows.length)}</span>
        </li>
      ))}
    </ul>
  );
}

export function ExportScreen() {
  const t = useT();
  const role = useRole();
  const on = useFeature("accounting_export");
  const country = useCountry();
  const business = useBusiness();
  const loaded = useExportTables();
  const { picker, from, to } = usePeriodPicker("last");
  const [parts, setParts] = useState<ExportPart[]>(DEFAULT_PARTS);
  const [format, setFormat] = useState<Format>("xlsx");
  const currency = (business?.currency as string | undefined) ?? country.currency;
  const sheets = useMemo(() => {
    if (!loaded?.tables) return undefined;
    const method = methodLabeller(country.momo ?? english("methodMobileMoney"));
    return exportSheets(loaded.tables, parts, { from, to, currency, t: english, method });
  }, [loaded, parts, from, to, currency, country]);
  const file = useExportFile({ shop: String(business?.name ?? ""), from, to });
  const share = useMemo(() => canShareFiles(), []);

  const gate = pageGate({ role, ownerOnly: true, partOn: on });
  if (gate !== "open" && gate !== "loading") return <PageGateView gate={gate} title={t("otExTitle")} back="/more" />;

  const toggle = (part: ExportPart, chosen: boolean) => setParts((now) => EXPORT_PARTS.filter((p) => (p === part ? chosen : now.includes(p))));
  const rowsText = (n: number) => t("otExRows", { n, count: n });
  const busy = file.busy;

  return (
    <section className="page export-page">
      <PageHeader title={t("otExTitle")} back="/more" />
      <p className="hint">{t("otExHint")}</p>
      {picker}
      <h2 className="label export-heading">{t("otExInclude")}</h2>
      <div className="export-toggles">
        {EXPORT_PARTS.map((part) => (
          <SwitchRow key={part} label={t(PART_NAME_KEYS[part])} checked={parts.includes(part)} onChange={(v) => toggle(part, v)} />
        ))}
      </div>
      <ChoiceGroup
        label={t("otExFormat")}
        options={[
          { value: "xlsx", label: t("otExExcel") },
          { value: "csv", label: t("otExCsv") },
        ]}
        value={format}
        onChange={setFormat}
      />
      <p className="hint">{format === "xlsx" ? t("otExExcelHint") : t("otExCsvHint")}</p>
      {loaded?.error !== undefined ? (
        <EmptyState icon={FileText} title={t("otExFailed")} />
      ) : !sheets || role === undefined ? (
        <ListSkeleton rows={3} />
      ) : sheets.length === 0 ? (
        <p className="hint export-choose">{t("otExChooseOne")}</p>
      ) : format === "xlsx" ? (
        <div className="export-files">
          <PartList sheets={sheets} rowsText={rowsText} />
          <div className="export-actions">
            <Button disabled={busy} onClick={() => void file.save(sheets, "xlsx")}>
              {t("otExSaveExcel")}
            </Button>
            {share && (
              <Button kind="secondary" disabled={busy} onClick={() => void file.share(sheets, "xlsx")}>
                {t("otExShare")}
              </Button>
            )}
          </div>
        </div>
      ) : (
        <div className="export-files">
          {sheets.map((sheet) => (
            <div key={sheet.part} className="card export-csv" data-part={sheet.part}>
              <span className="export-part">
                <FileText aria-hidden="true" />
                <span className="export-part-name">{t(PART_NAME_KEYS[sheet.part])}</span>
                <span className="hint export-rows">{rowsText(sheet.rows.length)}</span>
              </span>
              <div className="export-actions">
                <Button kind="secondary" disabled={busy} onClick={() => void file.save([sheet], "csv")}>
                  {t("otExSaveCsv")}
                </Button>
                {share && (
                  <Button kind="secondary" disabled={busy} onClick={() => void file.share([sheet], "csv")}>
                    {t("otExShare")}
                  </Button>
                )}
              </div>
            </div>
          ))}
        </div>
      )}
      {file.progress !== null && (
        <p className="hint export-progress" role="status">
          {t("otExMaking", { percent: file.progress })}
        </p>
      )}
      <p className="hint export-note">{t("otExNote")}</p>
    </section>
  );
}
