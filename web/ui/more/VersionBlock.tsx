// The version and update block of the More page, in the desktop program and the mobile app.
import { useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { useT } from "../../lib/i18n/useT";
import { isDesktopShell } from "../../native/host";
import { appBuild, bundleInfo, checkForUpdate, getUpdateState, reloadToUpdate, useUpdateState } from "../../native/update";
import { Button, toast } from "../kit";
import { countTap, type TapCount } from "./taps";

export function VersionBlock() {
  const t = useT();
  const navigate = useNavigate();
  const state = useUpdateState();
  const [appName, setAppName] = useState<string | null>(null);
  const [checking, setChecking] = useState(false);
  const taps = useRef<TapCount>({ count: 0, last: 0 });
  const desktop = isDesktopShell();

  useEffect(() => {
    let live = true;
    void appBuild().then((b) => live && setAppName(b.name));
    return () => {
      live = false;
    };
  }, []);

  const bundle = bundleInfo.version.startsWith("dev.") ? t("appVersionBuiltIn") : bundleInfo.version;

  const tap = () => {
    const { next, open } = countTap(taps.current, Date.now());
    taps.current = next;
    // The phone check is for the mobile app's abilities; the desktop program has none of them.
    if (open && !desktop) navigate("/more/phone-check");
  };

  const check = async () => {
    setChecking(true);
    try {
      const result = await checkForUpdate(true);
      // A downloaded bundle brings its own reload offer.
      if (result.startsWith("downloaded") || getUpdateState().pending) return;
      if (result === "offline") toast.error(t("appUpdateOffline"));
      else if (result.startsWith("failed")) toast.error(t("appUpdateFailed"));
      else toast.success(t("appUpToDate"));
    } finally {
      setChecking(false);
    }
  };

  return (
    <section className="version-block">
      <button type="button" className="version-line" onClick={tap}>
        {t("appVersionLine", { app: appName || "…", bundle })}
      </button>
      {state.appNeeded && <p className="notice">{t(desktop ? "deskNeedsNewApp" : "appNeedsStore")}</p>}
      {state.pending ? (
        <Button onClick={() => void reloadToUpdate()}>
          {`${t("appUpdated")} ${t("appReload")}`}
        </Button>
      ) : (
        <Button kind="secondary" disabled={checking} onClick={() => void check()}>
          {checking ? t("appChecking") : t("appCheckUpdate")}
        </Button>
      )}
    </section>
  );
}
