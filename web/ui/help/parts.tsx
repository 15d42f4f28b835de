// Small pieces shared by the help screens: tutorial texts with their on-screen names in bold,
// tutorial rows and the support link.
import { MessageCircle, PlayCircle } from "lucide-react";
import { useRemoteConfig } from "../../data/remote-config";
import { labelParts, type Tutorial, type TutorialLibrary } from "../../lib/help/library";
import { mediaLength } from "../../lib/help/media";
import type { Bi, HelpLang } from "../../lib/help/types";
import { useT } from "../../lib/i18n/useT";
import { whatsappLink } from "../../lib/region";
import { siteConfig } from "../../site/config";
import { RowLink } from "../kit";

export function HelpText({ text, lang, industry }: { text: Bi; lang: HelpLang; industry?: string | null }) {
  return (
    <>
      {labelParts(text[lang], lang, industry).map((p, i) => (p.kind === "label" ? <strong key={i}>{p.text}</strong> : <span key={i}>{p.text}</span>))}
    </>
  );
}

export function TutorialRow({ tutorial, lang, industry, library }: { tutorial: Tutorial; lang: HelpLang; industry?: string | null; library?: TutorialLibrary }) {
  const t = useT();
  const video = library?.video(tutorial.entry.slug, lang);
  return (
    <RowLink
      to={`/more/help/${tutorial.entry.slug}`}
      title={<HelpText text={tutorial.entry.title} lang={lang} industry={industry} />}
      subtitle={video ? `${t("helpVideo")} · ${mediaLength(video.seconds)}` : undefined}
      trailing={video ? <PlayCircle className="help-row-video" aria-hidden="true" /> : undefined}
    />
  );
}

export function SupportLink() {
  const t = useT();
  const config = useRemoteConfig();
  const number = config?.support?.whatsapp || siteConfig.whatsapp;
  if (!number) return null;
  return (
    <a className="row-link help-support" href={whatsappLink(number, "")} target="_blank" rel="noopener noreferrer" data-help="support">
      <MessageCircle className="row-icon" aria-hidden="true" />
      <span className="row-text">
        <span className="row-title">{t("helpChat")}</span>
        <span className="row-subtitle">{t("helpChatHint")}</span>
      </span>
    </a>
  );
}
