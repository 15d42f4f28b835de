// "Say the sale": one spoken sale heard, read into lines and a customer, and handed to the till,
// with a note of what was added and what was not found.
import { useEffect, useRef, useState } from "react";
import { Mic } from "lucide-react";
import { getMeta } from "../../data/db";
import { useFeature } from "../../data/remote-config";
import { callAssistant, useAiAvailability } from "../../lib/ai";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { ownValue } from "../../lib/own";
import { readSpokenSale, voiceEntryAvailable, type CartProduct } from "../../lib/sale-screen";
import { listenOnce, type Listening } from "../../lib/voice/listen";
import type { SpokenLine, SpokenSale, VoiceCustomer } from "../../lib/voice/parse";
import type { VoiceAnswer } from "../../lib/voice/assist";
import { Button, toast } from "../kit";

type Product = CartProduct & { base_unit: string; units?: { name: string }[] | null };

export interface VoiceButtonProps<P extends Product> {
  products: P[];
  customers: VoiceCustomer[];
  onCustomer: (id: string) => void;
  /** Adds the lines to the cart; answers those it took. */
  onLines: (lines: SpokenLine<P>[]) => SpokenLine<P>[];
}

const FAILURES: Record<string, string> = { "not-allowed": "voiceNoMic", network: "needsNetwork" };

export function VoiceButton<P extends Product>({ products, customers, onCustomer, onLines }: VoiceButtonProps<P>) {
  const t = useT();
  const language = useLanguage();
  const featureOn = useFeature("voice_entry");
  const assistant = useAiAvailability("ai_voice");
  const [listening, setListening] = useState(false);
  const current = useRef<Listening | null>(null);
  useEffect(() => () => current.current?.stop(), []);

  if (!featureOn || !voiceEntryAvailable(language)) return null;

  const speak = async () => {
    if (listening) return;
    setListening(true);
    let working: string | number | undefined;
    try {
      const heard = listenOnce(language);
      current.current = heard;
      const text = await heard.result;
      const business = await getMeta<string>("business_id");
      const lang = language === "sw" ? "sw" : "en";
      const sale: SpokenSale<P, VoiceCustomer> = await readSpokenSale(text, {
        products,
        customers,
        assist: assistant === "ready" && business ? (list) => callAssistant<VoiceAnswer>("voice", business, { text, lang, products: list }) : null,
        onAsking: () => (working = toast.loading(t("voiceWorking"))),
      });
      if (working !== undefined) toast.dismiss(working);
      if (sale.customer) onCustomer(sale.customer.id);
      const added = sale.lines.length ? onLines(sale.lines) : [];
      if (!added.length) {
        toast.error(t("voiceNothing", { text }));
        return;
      }
      toast.success(t("voiceAdded", { items: added.map((l) => `${l.qty} × ${l.product.name}`).join(", ") }));
      if (sale.unmatched.length) toast.warning(t("voiceUnmatched", { words: sale.unmatched.join(", ") }));
    } catch (e) {
      if (working !== undefined) toast.dismiss(working);
      const code = e instanceof Error ? e.message : "";
      if (code !== "cancelled") toast.error(t(ownValue(FAILURES, code) ?? "voiceFailed"));
    } finally {
      current.current = null;
      setListening(false);
    }
  };

  return (
    <Button kind="secondary" aria-pressed={listening} onClick={() => void speak()}>
      <Mic aria-hidden="true" /> {listening ? t("voiceListening") : t("voiceSpeak")}
    </Button>
  );
}
