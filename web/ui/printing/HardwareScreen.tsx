// The desktop's counter hardware: the receipt printer (installed or on the shop's network),
// the cash drawer behind it, and the keyboard-wedge barcode scanner.
import { useEffect, useState } from "react";
import { Check } from "lucide-react";
import { useBusiness, useMeta } from "../../data/live";
import { useT } from "../../lib/i18n";
import { Button, ChoiceGroup, Field, SwitchRow, toast } from "../kit";
import { PageHeader } from "../page-header";
import { listPrinters, openDrawer, printLines, type SystemPrinterEntry } from "../../printing/print";
import { savePrinterSetting, type PrinterSetting } from "../../printing/printer-setting";
import { forgetPrinter } from "../../printing/web-bluetooth";
import { desktopSetting, hardwareProblemKey, parseNetworkField, testReceiptLines } from "../../printing/printer-choice";
import { ScannerCheck } from "./ScannerCheck";

const NO_PRINTER = "\u0000none";

export function HardwareScreen() {
  const t = useT();
  const setting = useMeta<PrinterSetting>("printer") ?? undefined;
  const business = useBusiness();
  const [printers, setPrinters] = useState<SystemPrinterEntry[] | undefined>(undefined);
  const [field, setField] = useState("");
  const [fieldError, setFieldError] = useState("");
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    listPrinters().then(setPrinters);
  }, []);
  useEffect(() => {
    setField(setting?.via === "network" ? (setting.host ?? "") : "");
  }, [setting?.via, setting?.host]);

  const save = (chosen: Pick<PrinterSetting, "name" | "via"> & Partial<PrinterSetting>) => savePrinterSetting(desktopSetting(setting, chosen));
  const change = (patch: Partial<PrinterSetting>) => setting && savePrinterSetting({ ...setting, ...patch });

  const chooseNetwork = () => {
    const parsed = parseNetworkField(field);
    if (!parsed) return;
    if ("error" in parsed) {
      setFieldError(t("hwPortInvalid"));
      return;
    }
    setFieldError("");
    void save({ name: parsed.host, via: "network", host: parsed.host, ...(parsed.port ? { port: parsed.port } : {}) });
  };

  const run = async (action: () => Promise<void>, done: string) => {
    setBusy(true);
    try {
      await action();
      toast.success(t(done));
    } catch (error) {
      toast.error(t(hardwareProblemKey(error)));
    } finally {
      setBusy(false);
    }
  };

  const gone = setting?.via === "system" && printers !== undefined && !printers.some((p) => p.name === setting.name);
  const chosen = !setting ? NO_PRINTER : setting.via === "system" ? setting.name : null;
  const fieldHost = parseNetworkField(field);
  const networkChosen = setting?.via === "network" && !!fieldHost && !("error" in fieldHost) && fieldHost.host === setting.host;

  return (
    <section className="page hardware-screen">
      <PageHeader title={t("hwTitle")} back="/more" />
      <p className="hint">{t("hwIntro")}</p>

      <h2>{t("hwPrinter")}</h2>
      <p className="hint">{t("hwThisComputer")}</p>
      {gone ? <p role="alert" className="notice warning">{t("hwPrinterGone", { name: setting!.name })}</p> : null}
      <ChoiceGroup
        label={t("hwPrinter")}
        value={chosen}
        onChange={(value) => {
          if (value === NO_PRINTER) void forgetPrinter();
          else void save({ name: value, via: "system" });
        }}
        options={[
          { value: NO_PRINTER, label: t("hwNoPrinter") },
          ...(printers ?? []).map((p) => ({
            value: p.name,
            label: (
              <span>
                {p.name}
                {p.default ? <span className="hint"> {t("hwDefaultPrinter")}</span> : null}
              </span>
            ),
          })),
        ]}
      />
      {printers !== undefined && printers.length === 0 ? (
        <p className="hint">
          {t("hwNoInstalled")} {t("hwInstalledHint")}
        </p>
      ) : null}

      <form
        className="network-printer"
        onSubmit={(e) => {
          e.preventDefault();
          chooseNetwork();
        }}
      >
        <Field label={t("hwNetworkPrinter")} value={field} onChange={(v) => { setField(v); setFieldError(""); }} placeholder="192.168.1.50" hint={t("hwNetworkHint")} error={fieldError || undefined} inputMode="url" />
        <Button kind="secondary" type="submit" disabled={!field.trim()}>
          {networkChosen ? (
            <>
              <Check size={16} aria-hidden="true" /> {t("hwNetworkChosen")}
            </>
          ) : (
            t("hwNetworkUse")
          )}
        </Button>
      </form>

      {setting ? (
        <>
          <ChoiceGroup
            label={t("hwPaper")}
            value={String(setting.width)}
            onChange={(v) => change({ width: v === "32" ? 32 : 48 })}
            options={[
              { value: "32", label: t("prnWidth58") },
              { value: "48", label: t("prnWidth80") },
            ]}
          />
          <SwitchRow label={t("hwAutoPrint")} hint={t("hwAutoPrintHint")} checked={setting.auto} onChange={(on) => change({ auto: on })} />
          <Button
            kind="secondary"
            disabled={busy}
            onClick={() => run(() => printLines(testReceiptLines(business?.name, t("hwTestLine"), setting.width, t("appName"))), "hwTestSent")}
          >
            {t("hwTestPrint")}
          </Button>
        </>
      ) : null}

      <h2>{t("hwDrawer")}</h2>
      <p className="hint">{t("hwDrawerIntro")}</p>
      {!setting ? (
        <p className="hint">{t("hwDrawerNeedsPrinter")}</p>
      ) : (
        <>
          <SwitchRow label={t("hwDrawerOn")} hint={t("hwDrawerHint")} checked={setting.drawer === true} onChange={(on) => change({ drawer: on })} />
          <Button kind="secondary" disabled={busy} onClick={() => run(openDrawer, "hwDrawerOpened")}>
            {t("hwDrawerOpen")}
          </Button>
        </>
      )}

      <h2>{t("hwScanner")}</h2>
      <ScannerCheck />
    </section>
  );
}
