// Receives what other apps share into the app in the mobile shell: says which items the app
// takes (so the phone offers it only for those), and hands a shared item to its page.
import { useEffect } from "react";
import { useNavigate } from "react-router";
import { useRole } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { isMobileShell } from "../../native/host";
import { announceShareTargets, onShared, readSharedImage, setPendingShareImage, takeSharedItem } from "../../native/share";

export function ShareReceiver() {
  return isMobileShell() ? <Receiver /> : null;
}

function Receiver() {
  const navigate = useNavigate();
  const role = useRole();
  const inbox = useFeature("mpesa_inbox");
  const paste = useFeature("mpesa_sms_paste");
  const importOn = useFeature("daftari_import");

  useEffect(() => {
    if (role === undefined) return;
    void announceShareTargets({ text: inbox || paste, image: importOn && role === "owner" });
  }, [role, inbox, paste, importOn]);

  useEffect(() => {
    let live = true;
    const take = async () => {
      const item = await takeSharedItem();
      if (!live || !item) return;
      if (item.kind === "text") {
        navigate(`/money/share?${new URLSearchParams({ text: item.text })}`);
        return;
      }
      try {
        setPendingShareImage(await readSharedImage(item.path));
      } catch {
        return;
      }
      if (live) navigate("/more/import?shared=true");
    };
    void take();
    const stop = onShared(() => void take());
    return () => {
      live = false;
      void stop.then((s) => s());
    };
  }, [navigate]);
  return null;
}
