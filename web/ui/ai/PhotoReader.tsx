// Reading an expense receipt or a supplier's bill from a photo: a camera button and a gallery
// button, a status line while the server reads it, and the message of anything that went wrong.
import { useRef, useState } from "react";
import { Camera } from "lucide-react";
import { getMeta } from "../../data/db";
import { aiErrorKey, readPhoto } from "../../lib/ai";
import { useT } from "../../lib/i18n/useT";
import { Button } from "../kit";
import "./ai.css";

export interface PhotoReaderProps {
  kind: "expense" | "purchase";
  /** The key of the main button's label. */
  labelKey: string;
  onRead: (read: Record<string, unknown>, left: number | null) => void;
}

export function PhotoReader({ kind, labelKey, onRead }: PhotoReaderProps) {
  const t = useT();
  const camera = useRef<HTMLInputElement>(null);
  const gallery = useRef<HTMLInputElement>(null);
  const [reading, setReading] = useState(false);
  const [message, setMessage] = useState("");
  // Each reading spends a page of the shop's allowance: one at a time, whatever reaches the pickers.
  const busy = useRef(false);

  const read = async (input: HTMLInputElement) => {
    const photo = input.files?.[0];
    // Emptied at once, so that the same photo can be chosen again.
    input.value = "";
    if (!photo || busy.current) return;
    busy.current = true;
    try {
      const business = await getMeta<string>("business_id");
      if (!business) return;
      setReading(true);
      setMessage("");
      await readInto(business, photo);
    } finally {
      busy.current = false;
      setReading(false);
    }
  };

  const readInto = async (business: string, photo: File) => {
    try {
      const answer = await readPhoto(business, kind, photo);
      if (answer.status !== "ok") setMessage(t("aiNotOn"));
      else if (answer.readable === false) setMessage(t("billNotBill"));
      else {
        const found = answer[kind];
        onRead(found && typeof found === "object" ? (found as Record<string, unknown>) : {}, typeof answer.left === "number" ? answer.left : null);
      }
    } catch (e) {
      setMessage(t(aiErrorKey(e, "photo")));
    }
  };

  return (
    <div className="photo-reader">
      {reading ? (
        <p className="hint" role="status">
          {t("billReading")}
        </p>
      ) : (
        <div className="photo-reader-buttons">
          <Button kind="secondary" onClick={() => camera.current?.click()}>
            <Camera aria-hidden="true" /> {t(labelKey)}
          </Button>
          <Button kind="secondary" className="btn-small" onClick={() => gallery.current?.click()}>
            {t("impChoosePhoto")}
          </Button>
        </div>
      )}
      <input ref={camera} type="file" accept="image/*" capture="environment" hidden onChange={(e) => void read(e.currentTarget)} />
      <input ref={gallery} type="file" accept="image/*" hidden onChange={(e) => void read(e.currentTarget)} />
      {message ? (
        <p className="form-error" role="alert">
          {message}
        </p>
      ) : null}
    </div>
  );
}
