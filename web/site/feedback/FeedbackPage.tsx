// The feedback page: it writes the visitor's message into an e-mail or a WhatsApp chat and
// sends nothing itself. English texts with the Kiswahili beside them.
import { useEffect, useRef, useState, type MouseEvent } from "react";
import { whatsappLink } from "../../lib/region/messaging";
import { ChoiceGroup, Field } from "../../ui/kit";
import { siteConfig } from "../config";
import { Breadcrumbs, ContentContainer, SiteFrame } from "../frame/SiteFrame";
import { breadcrumbJsonLd, pageMeta, useHeadTags } from "../meta";
import { feedbackBody, feedbackContext, feedbackKinds, feedbackMailto, feedbackSubject, websiteContext, type FeedbackKind } from "./logic";
import "./feedback.css";

const crumbs: [string, string][] = [
  ["Home", "/"],
  ["Send feedback", "/feedback"],
];

export function FeedbackPage() {
  useHeadTags(pageMeta({ title: `Send feedback | ${siteConfig.name}`, description: "Tell the Tellimoro team about a problem, an idea or a question, by e-mail or WhatsApp.", path: "/feedback", public: true }));
  const [context, setContext] = useState(websiteContext);
  const [kind, setKind] = useState<FeedbackKind>("problem");
  const [message, setMessage] = useState("");
  const [name, setName] = useState("");
  const [contact, setContact] = useState("");
  const [invalid, setInvalid] = useState(false);
  const [opened, setOpened] = useState(false);
  const box = useRef<HTMLTextAreaElement>(null);

  useEffect(() => {
    setContext(feedbackContext(window.location.search, navigator.userAgent ?? ""));
  }, []);

  const subject = feedbackSubject(kind, message);
  const body = feedbackBody({ kind, message, name, contact }, context);
  const onLink = (e: MouseEvent) => {
    if (!message.trim()) {
      e.preventDefault();
      setInvalid(true);
      box.current?.focus();
      return;
    }
    setOpened(true);
  };

  return (
    <SiteFrame structuredData={[breadcrumbJsonLd(crumbs)]}>
      <ContentContainer>
        <article className="site-article">
          <Breadcrumbs crumbs={crumbs} />
          <h1>Send feedback</h1>
          <p className="feedback-sw" lang="sw">
            Tuma maoni
          </p>
          <form className="card feedback-form" onSubmit={(e) => e.preventDefault()} noValidate>
            <ChoiceGroup<FeedbackKind>
              label={
                <>
                  What is it about? / <span lang="sw">Ni kuhusu nini?</span>
                </>
              }
              options={feedbackKinds.map((k) => ({
                value: k.id,
                label: (
                  <span className="feedback-kind">
                    {k.en}
                    <span lang="sw">{k.sw}</span>
                  </span>
                ),
              }))}
              value={kind}
              onChange={setKind}
            />
            <div className="field">
              <label htmlFor="feedback-message">{kind === "problem" ? "What happened? What were you doing just before?" : "Your message"}</label>
              <textarea
                id="feedback-message"
                ref={box}
                rows={6}
                maxLength={4000}
                value={message}
                aria-invalid={invalid || undefined}
                aria-describedby={invalid ? "feedback-message-error" : undefined}
                onChange={(e) => {
                  setMessage(e.target.value);
                  setInvalid(false);
                }}
              />
              {invalid ? (
                <p id="feedback-message-error" className="field-error" role="alert">
                  Write your message first. / <span lang="sw">Andika ujumbe wako kwanza.</span>
                </p>
              ) : null}
            </div>
            <Field label="Your name (if you like)" value={name} maxLength={80} onChange={setName} autoComplete="name" />
            <Field label="Phone or WhatsApp, if we may call you" type="tel" value={contact} maxLength={40} onChange={setContact} autoComplete="tel" />
            <div className="feedback-actions">
              <a className="btn btn-primary" href={feedbackMailto(siteConfig.email, subject, body)} onClick={onLink}>
                <span>
                  Send by email / <span lang="sw">Tuma kwa barua pepe</span>
                </span>
              </a>
              {siteConfig.whatsapp ? (
                <a className="btn btn-secondary" href={whatsappLink(siteConfig.whatsapp, `${subject}\n\n${body}`)} target="_blank" rel="noopener noreferrer" onClick={onLink}>
                  <span>
                    Send on WhatsApp / <span lang="sw">Tuma kwa WhatsApp</span>
                  </span>
                </a>
              ) : null}
            </div>
            {opened ? (
              <p className="feedback-opened" role="status">
                Your email app opened with the message ready. Press Send there. If nothing opened, write to <a href={`mailto:${siteConfig.email}`}>{siteConfig.email}</a>.
              </p>
            ) : null}
            <p className="site-small">
              Your phone model and app version are added to the message, so that we can find the problem. Nothing is sent until you press Send. /{" "}
              <span lang="sw">Aina ya simu yako na toleo la programu vinaongezwa kwenye ujumbe. Hakuna kinachotumwa hadi ubonyeze Tuma.</span>
            </p>
          </form>
        </article>
      </ContentContainer>
    </SiteFrame>
  );
}
