// A support page that tries the mobile app's abilities one by one (English only: it is read
// out to support). Outside the mobile app it only says what it is for.
import { useEffect, useState } from "react";
import { useAbilities } from "../../native/abilities";
import { isMobileShell } from "../../native/host";
import { appBuild, bundleInfo, type AppBuild } from "../../native/update";
import type { PluginDevice } from "../../printing/plugin-printer";
import { Button, Field, SwitchRow } from "../kit";
import { PageHeader } from "../page-header";
import * as check from "./phone-check-actions";
import "./more.css";

const KEPT = 40;

function clock(): string {
  return new Date().toLocaleTimeString(undefined, { hour: "2-digit", minute: "2-digit", second: "2-digit" });
}

function MobileCheck() {
  const abilities = useAbilities();
  const [build, setBuild] = useState<AppBuild | null>(null);
  const [log, setLog] = useState<string[]>([]);
  const [devices, setDevices] = useState<PluginDevice[]>([]);
  const [host, setHost] = useState("");
  const [share, setShare] = useState({ text: false, image: false });
  const [awake, setAwake] = useState(false);

  useEffect(() => {
    void appBuild().then(setBuild);
  }, []);

  const note = (line: string) => setLog((l) => [`${clock()}  ${line}`, ...l].slice(0, KEPT));
  const run = (p: Promise<string>) => void p.then(note);
  const has = (name: string) => !!abilities?.list.has(name);
  const bundle = bundleInfo.version.startsWith("dev.") ? "none" : bundleInfo.version;
  const list = abilities ? [...abilities.list].sort() : [];

  return (
    <>
      <p className="phone-check-line">
        {`For support. App ${build?.name ?? "…"} (${build?.code ?? "…"}) · update ${bundle} · level ${abilities?.level ?? "…"}`}
      </p>
      <p className="hint">{list.join(", ") || "No abilities reported."}</p>
      <div className="phone-check-actions">
        <Button kind="secondary" disabled={!has("biometric")} onClick={() => run(check.tryFingerprint())}>
          Try fingerprint
        </Button>
        <Button
          kind="secondary"
          disabled={!has("bluetooth-printer")}
          onClick={() =>
            void check.pairedPrinters().then((r) => {
              setDevices(r.devices);
              note(r.line);
            })
          }
        >
          Show paired printers
        </Button>
        {devices.map((d) => (
          <Button key={d.address} kind="secondary" onClick={() => run(check.printTest({ kind: "bluetooth", address: d.address }, d.name))}>
            {`Print to ${d.name}${d.printer ? "" : " (may not be a printer)"}`}
          </Button>
        ))}
        <Button kind="secondary" disabled={!has("bluetooth-printer")} onClick={() => run(check.openBluetoothSettings())}>
          Open Bluetooth settings (pair a printer)
        </Button>
        <Field label="Network printer address" inputMode="decimal" placeholder="192.168.1.50" value={host} onChange={setHost} />
        <Button kind="secondary" disabled={!has("network-printer") || !host.trim()} onClick={() => run(check.printTest({ kind: "network", host: host.trim() }, host.trim()))}>
          Print to network printer
        </Button>
        <SwitchRow
          label="Show the app when sharing text"
          checked={share.text}
          disabled={!has("share-target")}
          onChange={(text) => {
            const next = { ...share, text };
            setShare(next);
            run(check.setShareTargets(next));
          }}
        />
        <SwitchRow
          label="Show the app when sharing a picture"
          checked={share.image}
          disabled={!has("share-target")}
          onChange={(image) => {
            const next = { ...share, image };
            setShare(next);
            run(check.setShareTargets(next));
          }}
        />
        <Button kind="secondary" disabled={!has("scanner")} onClick={() => run(check.scanBarcode())}>
          Scan a barcode
        </Button>
        <Button kind="secondary" disabled={!has("save-file")} onClick={() => run(check.saveTestFile())}>
          Save a test file
        </Button>
        <Button kind="secondary" disabled={!has("sms-code")} onClick={() => run(check.waitForSmsCode())}>
          Wait for an SMS code
        </Button>
        <Button kind="secondary" disabled={!has("secure-store")} onClick={() => run(check.trySecureStore())}>
          Try the locked box
        </Button>
        <Button kind="secondary" disabled={!has("location")} onClick={() => run(check.tryLocation())}>
          Try location
        </Button>
        <Button kind="secondary" onClick={() => run(check.tryVibration())}>
          Try vibration
        </Button>
        <SwitchRow
          label="Keep the screen on"
          checked={awake}
          disabled={!has("keep-awake")}
          onChange={(on) => {
            setAwake(on);
            run(check.setKeepAwake(on));
          }}
        />
      </div>
      <h2 className="more-heading">What happened</h2>
      {log.length === 0 ? (
        <p className="hint">Nothing tried yet.</p>
      ) : (
        <ol className="phone-check-log">
          {log.map((line, i) => (
            <li key={`${log.length - i}`}>{line}</li>
          ))}
        </ol>
      )}
    </>
  );
}

export function PhoneCheckScreen() {
  return (
    <section className="page phone-check" lang="en">
      <PageHeader title="Phone check" back="/more" />
      {isMobileShell() ? <MobileCheck /> : <p>This screen is for the Android app.</p>}
    </section>
  );
}
