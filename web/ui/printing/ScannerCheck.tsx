// The hardware screen's scanner section: the keyboard-wedge switch and, while it is on, the
// last code the scanner read, so that the counter can see the scanner works.
import { useEffect, useState } from "react";
import { useT } from "../../lib/i18n";
import { listenForWedgeScans, setWedgeOn, wedgeOn } from "../../lib/scanning";
import { SwitchRow } from "../kit";

export function ScannerCheck() {
  const t = useT();
  const [on, setOn] = useState(wedgeOn);
  const [last, setLast] = useState<string | null>(null);

  // While this screen is open every scan not typed into a field is shown here and goes no further.
  useEffect(
    () =>
      listenForWedgeScans(({ code, typedInto }) => {
        if (typedInto) return false;
        setLast(code);
        return true;
      }),
    [],
  );

  return (
    <>
      <SwitchRow
        label={t("hwScannerOn")}
        hint={t("hwScannerHint")}
        checked={on}
        onChange={(next) => {
          setOn(next);
          setWedgeOn(next);
        }}
      />
      {on ? (
        <p className="notice" role="status">
          {last === null ? (
            t("hwScannerTry")
          ) : (
            <>
              {t("hwScannerGot")} <code className="scanner-code">{last}</code>
            </>
          )}
        </p>
      ) : null}
    </>
  );
}
