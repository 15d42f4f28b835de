// Whether the morning notices are on, with the question to allow them; only where the device
// can show notices at all.
import { useEffect, useState } from "react";
import { useT } from "../../lib/i18n/useT";
import { Button } from "../kit";
import { noticePermission, type NoticePermission } from "./notices";

export function ReminderNotices() {
  const t = useT();
  const [permission, setPermission] = useState<NoticePermission>("unsupported");
  useEffect(() => {
    let live = true;
    void noticePermission().then((p) => live && setPermission(p));
    return () => {
      live = false;
    };
  }, []);
  if (permission === "unsupported") return null;
  if (permission === "granted") return <p className="hint">{t("remNotifyOn")}</p>;
  if (permission === "denied") return <p className="hint">{t("remNotifyBlocked")}</p>;
  return (
    <div className="card reminder-notify">
      <p className="hint">{t("remNotifyHint")}</p>
      <Button kind="secondary" onClick={() => void noticePermission(true).then(setPermission)}>
        {t("remNotifyAsk")}
      </Button>
    </div>
  );
}
