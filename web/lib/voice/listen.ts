// Hearing one spoken sale: the mobile shell's own listener, else the browser's speech
// recogniser. Failures are short codes: "cancelled", "no-speech", "unsupported", or the
// recogniser's own error code ("not-allowed", "network", …).
import { callMobilePlugin } from "../../native/mobile";
import { isDesktopShell, isMobileShell } from "../../native/host";

interface Recogniser {
  lang: string;
  interimResults: boolean;
  maxAlternatives: number;
  onresult: ((event: { results: ArrayLike<ArrayLike<{ transcript: string }>> }) => void) | null;
  onerror: ((event: { error?: string }) => void) | null;
  onend: (() => void) | null;
  start(): void;
  stop(): void;
}

type RecogniserClass = new () => Recogniser;

function recogniserClass(): RecogniserClass | undefined {
  const g = globalThis as { SpeechRecognition?: RecogniserClass; webkitSpeechRecognition?: RecogniserClass };
  return g.SpeechRecognition ?? g.webkitSpeechRecognition;
}

/** Speech can be heard here: not in the desktop shell (its view has no recogniser). */
export function voiceAvailable(): boolean {
  if (isDesktopShell()) return false;
  return isMobileShell() || recogniserClass() !== undefined;
}

export interface Listening {
  result: Promise<string>;
  stop: () => void;
}

export function listenOnce(language: string): Listening {
  const lang = language === "sw" ? "sw-KE" : "en-KE";
  if (isMobileShell()) {
    const result = callMobilePlugin<{ text?: unknown; cancelled?: unknown }>("ZembroNative", "listen", { language: lang }).then(
      (answer) => {
        if (answer?.cancelled === true) throw new Error("cancelled");
        const text = typeof answer?.text === "string" ? answer.text.trim() : "";
        if (!text) throw new Error("no-speech");
        return text;
      },
      () => {
        throw new Error("unsupported");
      },
    );
    return { result, stop: () => {} };
  }
  const Class = recogniserClass();
  if (!Class) return { result: Promise.reject(new Error("unsupported")), stop: () => {} };
  const recogniser = new Class();
  recogniser.lang = lang;
  recogniser.interimResults = false;
  recogniser.maxAlternatives = 1;
  const result = new Promise<string>((resolve, reject) => {
    let heard = "";
    let failed = false;
    recogniser.onresult = (event) => {
      heard = Array.from(event.results, (r) => r[0]?.transcript ?? "").join(" ").trim();
    };
    recogniser.onerror = (event) => {
      failed = true;
      reject(new Error(event.error || "unsupported"));
    };
    recogniser.onend = () => {
      if (failed) return;
      if (heard) resolve(heard);
      else reject(new Error("no-speech"));
    };
    try {
      recogniser.start();
    } catch {
      failed = true;
      reject(new Error("unsupported"));
    }
  });
  return { result, stop: () => recogniser.stop() };
}
