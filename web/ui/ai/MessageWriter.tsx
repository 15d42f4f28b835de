// A customer message written by the assistant from a few words: a promotion, or a debt reminder.
// The owner picks one of its drafts, edits it, and sends it with the caller's own actions.
import { useId, useState, type ReactNode } from "react";
import { getMeta } from "../../data/db";
import { aiErrorKey, callAssistant, fillPlaceholders, type AiAvailability } from "../../lib/ai";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { Button, ChoiceGroup } from "../kit";
import "./ai.css";

export const BRIEF_MAX = 400;

type Tone = "polite" | "friendly" | "firm";

export interface MessageWriterProps {
  purpose: "promo" | "reminder";
  availability: AiAvailability;
  business: string;
  late?: boolean;
  values?: Record<string, string | number>;
  /** The send actions for the final, trimmed text. */
  actions: (text: string) => ReactNode;
}

export function MessageWriter({ purpose, availability, business, late = false, values, actions }: MessageWriterProps) {
  const t = useT();
  const id = useId();
  const interfaceLanguage = useLanguage();
  const [brief, setBrief] = useState("");
  const [lang, setLang] = useState<"en" | "sw">(interfaceLanguage === "sw" ? "sw" : "en");
  const [tone, setTone] = useState<Tone>("polite");
  const [writing, setWriting] = useState(false);
  const [options, setOptions] = useState<string[]>([]);
  const [chosen, setChosen] = useState(0);
  const [text, setText] = useState("");
  const [left, setLeft] = useState<number | null>(null);
  const [error, setError] = useState("");
  const promo = purpose === "promo";

  const write = async () => {
    if (promo && brief.trim().length < 3) return setError(t("msgNeedBrief"));
    const businessId = await getMeta<string>("business_id");
    if (!businessId) return;
    setError("");
    setWriting(true);
    try {
      const answer = await callAssistant<{ options?: unknown }>("message", businessId, { purpose, lang, tone, business, late, brief: brief.trim() });
      const drafts = (Array.isArray(answer.options) ? answer.options : []).filter((o): o is string => typeof o === "string").map((o) => (values ? fillPlaceholders(o, values) : o));
      if (!drafts.length) throw new Error("aiFailed");
      setOptions(drafts);
      setChosen(0);
      setText(drafts[0]);
      if (typeof answer.left === "number") setLeft(answer.left);
    } catch (e) {
      setError(t(aiErrorKey(e, "text")));
    } finally {
      setWriting(false);
    }
  };

  const final = text.trim();
  return (
    <div className="message-writer">
      <div className="field">
        <label htmlFor={`${id}-brief`}>
          {t(promo ? "msgBrief" : "msgExtra")}
          {promo ? null : ` (${t("optional")})`}
        </label>
        <textarea id={`${id}-brief`} value={brief} maxLength={BRIEF_MAX} rows={promo ? 3 : 2} placeholder={t(promo ? "msgBriefExample" : "msgExtraExample")} onChange={(e) => setBrief(e.target.value.slice(0, BRIEF_MAX))} />
      </div>
      <ChoiceGroup
        label={t("msgLanguage")}
        value={lang}
        onChange={setLang}
        options={[
          { value: "en" as const, label: "English" },
          { value: "sw" as const, label: "Kiswahili" },
        ]}
      />
      <ChoiceGroup
        label={t("msgTone")}
        value={tone}
        onChange={setTone}
        options={[
          { value: "polite" as const, label: t("msgTonePolite") },
          { value: "friendly" as const, label: t("msgToneFriendly") },
          { value: "firm" as const, label: t("msgToneFirm") },
        ]}
      />
      {availability === "no-account" || availability === "offline" ? (
        <p className="import-error" role="alert">
          {t(availability === "no-account" ? "aiNeedsAccount" : "aiNeedsNetwork")}
        </p>
      ) : (
        <Button disabled={availability !== "ready" || writing} onClick={() => void write()}>
          {writing ? t("msgWriting") : options.length ? t("msgWriteAgain") : t("msgWrite")}
        </Button>
      )}
      {error ? (
        <p className="form-error" role="alert">
          {error}
        </p>
      ) : null}
      {options.length ? (
        <section className="message-result">
          {options.length > 1 ? (
            <div className="message-options" role="radiogroup" aria-label={t("msgPick")}>
              <p className="label">{t("msgPick")}</p>
              {options.map((o, i) => (
                <button
                  key={i}
                  type="button"
                  role="radio"
                  aria-checked={chosen === i}
                  className="message-option"
                  onClick={() => {
                    setChosen(i);
                    setText(o);
                  }}
                >
                  {o}
                </button>
              ))}
            </div>
          ) : null}
          <div className="field">
            <label htmlFor={`${id}-text`}>{t("msgYourMessage")}</label>
            <textarea id={`${id}-text`} value={text} rows={6} onChange={(e) => setText(e.target.value)} />
          </div>
          <p className="hint">{t("msgCheckFirst")}</p>
          {final ? <div className="message-actions">{actions(final)}</div> : null}
          {left != null ? <p className="hint">{t("msgLeft", { count: left })}</p> : null}
        </section>
      ) : null}
    </div>
  );
}
