// The camera scanner sheet: the rear camera's frames go to the detector every 250 ms until one
// holds a barcode; the number under the bars can always be typed instead.
import { useEffect, useRef, useState, type FormEvent } from "react";
import { useT } from "../../lib/i18n/useT";
import { getDetector } from "../../lib/scanning";
import { Button, Field, Sheet } from "../kit";
import "./scanning.css";

export const SCAN_EVERY_MS = 250;
/** HTMLMediaElement.HAVE_CURRENT_DATA, spelled out: not every page environment defines the constant. */
const HAVE_CURRENT_DATA = 2;

type CameraState = "starting" | "scanning" | "unavailable";

function stopStream(stream: MediaStream | null | undefined): void {
  stream?.getTracks().forEach((track) => track.stop());
}

/** Runs the camera while `open`; calls `onCode` once with the first code read. */
function useCameraScan(open: boolean, video: React.RefObject<HTMLVideoElement | null>, onCode: (code: string) => void): CameraState {
  const [state, setState] = useState<CameraState>("starting");
  const codeRef = useRef(onCode);
  codeRef.current = onCode;

  useEffect(() => {
    if (!open) return;
    let closed = false;
    let stream: MediaStream | null = null;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const media = globalThis.navigator?.mediaDevices;
    if (!media?.getUserMedia) {
      setState("unavailable");
      return;
    }
    setState("starting");
    const camera = media
      .getUserMedia({ video: { facingMode: "environment", width: { ideal: 1280 }, height: { ideal: 720 } }, audio: false })
      .then((s) => {
        // A camera that arrives after the sheet closed is let go at once.
        if (closed) stopStream(s);
        else stream = s;
        return s;
      });
    void Promise.all([camera, getDetector()])
      .then(async ([, detector]) => {
        if (closed) return;
        const el = video.current;
        if (!detector || !stream || !el) throw new Error("no_detector");
        el.srcObject = stream;
        el.muted = true;
        el.playsInline = true;
        await el.play().catch(() => undefined);
        if (closed) return;
        setState("scanning");
        const attempt = async () => {
          if (closed) return;
          if (el.readyState >= HAVE_CURRENT_DATA) {
            try {
              const found = (await detector.detect(el)).find((b) => b.rawValue);
              if (found && !closed) {
                closed = true;
                stopStream(stream);
                codeRef.current(found.rawValue);
                return;
              }
            } catch {
              // a frame the detector could not read; the next one follows
            }
          }
          if (!closed) timer = setTimeout(attempt, SCAN_EVERY_MS);
        };
        timer = setTimeout(attempt, SCAN_EVERY_MS);
      })
      .catch(() => {
        stopStream(stream);
        stream = null;
        if (!closed) setState("unavailable");
      });
    return () => {
      closed = true;
      clearTimeout(timer);
      stopStream(stream);
      void camera.catch(() => undefined);
    };
  }, [open, video]);

  return state;
}

export function BarcodeScanner({ open, onOpenChange, onDetected }: { open: boolean; onOpenChange: (open: boolean) => void; onDetected: (code: string) => void }) {
  const t = useT();
  const video = useRef<HTMLVideoElement | null>(null);
  const [typed, setTyped] = useState("");
  const done = (code: string) => {
    onDetected(code);
    onOpenChange(false);
  };
  const state = useCameraScan(open, video, done);

  useEffect(() => {
    if (open) setTyped("");
  }, [open]);

  const submit = (e: FormEvent) => {
    e.preventDefault();
    // The sheet may sit inside another form (the product form): its submit stays here.
    e.stopPropagation();
    const code = typed.trim();
    if (code) done(code);
  };

  return (
    <Sheet open={open} onOpenChange={onOpenChange} title={t("scanBarcode")} description={t("scanHint")}>
      {state === "unavailable" ? (
        <p className="notice" role="status">
          {t("scanUnavailable")}
        </p>
      ) : (
        <div className="scan-view" data-state={state}>
          <video ref={video} className="scan-video" muted playsInline aria-label={t("scanBarcode")} />
        </div>
      )}
      <form className="scan-typed" onSubmit={submit}>
        <Field label={t("typeBarcode")} value={typed} onChange={setTyped} inputMode="numeric" name="typed-barcode" />
        <Button type="submit" disabled={!typed.trim()}>
          {t("useThisCode")}
        </Button>
      </form>
    </Sheet>
  );
}
