// Bluetooth receipt printers on phones: through the mobile shell's plugin or the browser's Web Bluetooth.
import { useEffect, useState } from "react";
import { useBusiness, useMeta } from "../../data/live";
import { hasAbility } from "../../native";
import { useT } from "../../lib/i18n";
import { Button, ChoiceGroup, SwitchRow, toast } from "../kit";
import { PageHeader } from "../page-header";
import { printLines } from "../../printing/print";
import { savePrinterSetting, type PrinterSetting } from "../../printing/printer-setting";
import { listPluginPrinters, openPrinterSettings, PrintProblem, type PluginDevice } from "../../printing/plugin-printer";
import { forgetPrinter, hasWebBluetooth, pairBluetoothPrinter } from "../../printing/web-bluetooth";
import { testReceiptLines } from "../../printing/printer-choice";

type Listing = { on: boolean; devices: PluginDevice[] } | undefined;

export function PrinterScreen() {
  const t = useT();
  const setting = useMeta<PrinterSetting>("printer") ?? undefined;
  const business = useBusiness();
  const [plugin, setPlugin] = useState<boolean | undefined>(undefined);
  const [width, setWidth] = useState<32 | 48>(32);
  const [listing, setListing] = useState<Listing>(undefined);
  const [busy, setBusy] = useState(false);
  const web = hasWebBluetooth();

  useEffect(() => {
    hasAbility("bluetooth-printer").then(setPlugin, () => setPlugin(false));
  }, []);
  const currentWidth = setting?.width ?? width;

  const header = <PageHeader title={t("prnTitle")} back="/more" />;
  if (plugin === undefined) return <section className="page printer-screen">{header}</section>;
  if (!plugin && !web) {
    return (
      <section className="page printer-screen">
        {header}
        <p className="notice">{t("prnUnsupported")}</p>
      </section>
    );
  }

  const guard = async (action: () => Promise<void>) => {
    setBusy(true);
    try {
      await action();
    } finally {
      setBusy(false);
    }
  };

  const find = () =>
    guard(async () => {
      if (plugin) {
        try {
          setListing(await listPluginPrinters());
        } catch (error) {
          toast.error(t(error instanceof PrintProblem && error.problem === "denied" ? "prnDenied" : "prnFailed"));
        }
        return;
      }
      try {
        await pairBluetoothPrinter(currentWidth);
      } catch (error) {
        const message = error instanceof Error ? error.message : String(error);
        const name = error instanceof Error ? error.name : "";
        if (/cancel/i.test(message) || name === "NotFoundError") return;
        toast.error(t(message === "no_write_channel" ? "prnNoWriter" : "prnFailed"));
      }
    });

  const pick = (device: PluginDevice) =>
    guard(async () => {
      await savePrinterSetting({
        name: device.name || device.address,
        width: currentWidth,
        auto: setting?.auto ?? false,
        via: "native",
        address: device.address,
      });
      setListing(undefined);
    });

  const test = () =>
    guard(async () => {
      try {
        await printLines(testReceiptLines(business?.name, t("prnTestLine"), currentWidth, t("appName")));
        toast.success(t("prnPrinted"));
      } catch {
        toast.error(`${t("prnFailed")} ${t("prnReconnect")}`);
      }
    });

  return (
    <section className="page printer-screen">
      {header}
      <p className="hint">{plugin ? t("prnIntroApp") : t("prnIntro")}</p>
      {setting ? <p className="notice good">{t("prnConnected", { name: setting.name })}</p> : null}
      <ChoiceGroup
        label={t("prnWidth")}
        value={String(currentWidth)}
        onChange={(v) => {
          const w = v === "32" ? 32 : 48;
          if (setting) void savePrinterSetting({ ...setting, width: w });
          else setWidth(w);
        }}
        options={[
          { value: "32", label: t("prnWidth58") },
          { value: "48", label: t("prnWidth80") },
        ]}
      />
      <Button disabled={busy} onClick={find}>
        {setting ? t("prnChange") : t("prnChoose")}
      </Button>
      {listing ? (
        <div className="device-list">
          {!listing.on ? (
            <p className="notice warning">{t("prnBluetoothOff")}</p>
          ) : listing.devices.length === 0 ? (
            <p className="notice">{t("prnNonePaired")}</p>
          ) : (
            listing.devices.map((d) => (
              <Button key={d.address} kind="secondary" disabled={busy} onClick={() => pick(d)}>
                {d.name || d.address}
                {!d.printer ? <span className="hint"> {t("prnMaybeNot")}</span> : null}
              </Button>
            ))
          )}
          <Button kind="secondary" onClick={() => void openPrinterSettings()}>
            {t("prnPairNew")}
          </Button>
        </div>
      ) : null}
      {setting ? (
        <>
          <SwitchRow label={t("prnAuto")} checked={setting.auto} onChange={(on) => savePrinterSetting({ ...setting, auto: on })} />
          <Button kind="secondary" disabled={busy} onClick={test}>
            {t("prnTest")}
          </Button>
          <Button kind="danger" onClick={() => void forgetPrinter()}>
            {t("prnForget")}
          </Button>
        </>
      ) : null}
    </section>
  );
}
