// A free document maker: the form, the paper preview and its actions. The document lives in
// the page; only the business details, the language and the last numbers stay on the phone.
import { useEffect, useMemo, useRef, useState } from "react";
import { loadDictionary } from "../../lib/i18n/dictionaries";
import { translate } from "../../lib/i18n/translate";
import { printPage } from "../../printing/print";
import { drawReceiptImage } from "../../printing/receipt-image";
import { shareImageFile } from "../../printing/receipt-share";
import { receiptText } from "../../printing/receipt-text";
import { whatsappLink } from "../../lib/region/messaging";
import { siteConfig } from "../config";
import type { ToolPage } from "../content/tools";
import { Breadcrumbs, ContentContainer, SiteFrame } from "../frame/SiteFrame";
import { breadcrumbJsonLd, faqJsonLd, pageMeta, useHeadTags } from "../meta";
import { blankDocument, docLines, docProblems, docTotals, emptyItem, loadDocTool, nextDocNumber, nextDocument, saveDocTool, todayText, type DocBusiness, type DocDocument, type DocItem, type DocLanguage } from "./doc-logic";
import { DocForm } from "./DocForm";
import { DocPaper } from "./DocPaper";
import { ToolArticle } from "./ToolArticle";
import "./tools.css";

function toolJsonLd(tool: ToolPage): unknown[] {
  const org = { "@type": "Organization", name: siteConfig.name, url: siteConfig.url };
  return [
    breadcrumbJsonLd([
      ["Home", "/"],
      ["Free tools", "/tools"],
      [tool.short, `/tools/${tool.slug}`],
    ]),
    {
      "@context": "https://schema.org",
      "@type": "WebApplication",
      name: `${siteConfig.name} ${tool.short.toLowerCase()}`,
      url: `${siteConfig.url}/tools/${tool.slug}`,
      description: tool.description,
      applicationCategory: "BusinessApplication",
      operatingSystem: "Any",
      inLanguage: ["en", "sw"],
      isAccessibleForFree: true,
      offers: { "@type": "Offer", price: "0", priceCurrency: "KES" },
      publisher: org,
    },
    faqJsonLd(tool.faq),
  ];
}

const PROBLEM_TEXT = {
  both: "Enter your business name and add an item with a price",
  business: "Enter your business name",
  items: "Add an item with a price",
};

export function DocMakerPage({ tool }: { tool: ToolPage }) {
  const kind = tool.kind;
  useHeadTags(pageMeta({ title: tool.seoTitle, description: tool.description, path: `/tools/${tool.slug}`, modified: tool.updated }));
  const [doc, setDoc] = useState<DocDocument>(() => blankDocument(kind));
  const [message, setMessage] = useState("");
  const [, setLoaded] = useState(0);
  const nextId = useRef(2);

  useEffect(() => {
    const stored = loadDocTool();
    const last = stored?.lastNumber[kind];
    setDoc((d) => ({
      ...d,
      ...(stored ? { business: stored.business, language: stored.language } : {}),
      ...(last ? { number: nextDocNumber(last) } : {}),
      date: todayText(),
    }));
  }, [kind]);

  // The document's language may not be the page's: its texts are loaded when it is chosen.
  useEffect(() => {
    let live = true;
    loadDictionary(doc.language).then(
      () => live && setLoaded((n) => n + 1),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [doc.language]);

  const totals = useMemo(() => docTotals(doc, kind), [doc, kind]);
  const lines = useMemo(() => docLines(doc, kind, totals), [doc, kind, totals]);
  const problems = docProblems(doc, totals);
  const blocked = problems.length > 0;
  const word = kind === "receipt" ? "receipt" : "invoice";
  const docWord = translate(doc.language, kind === "receipt" ? "docReceipt" : "docInvoice");

  const change = (patch: Partial<DocDocument>) => setDoc((d) => ({ ...d, ...patch }));
  const changeBusiness = (patch: Partial<DocBusiness>) => setDoc((d) => ({ ...d, business: { ...d.business, ...patch } }));
  const changeItem = (id: string, patch: Partial<DocItem>) => setDoc((d) => ({ ...d, items: d.items.map((i) => (i.id === id ? { ...i, ...patch } : i)) }));
  const takeId = () => String(nextId.current++);
  const addItem = () => setDoc((d) => ({ ...d, items: [...d.items, emptyItem(takeId())] }));
  const removeItem = (id: string) =>
    setDoc((d) => {
      const rest = d.items.filter((i) => i.id !== id);
      return { ...d, items: rest.length ? rest : [emptyItem(takeId())] };
    });
  const saveNumbered = () => saveDocTool(doc, { kind, number: doc.number });
  const changeLanguage = (language: DocLanguage) => {
    const next = { ...doc, language };
    setDoc(next);
    saveDocTool(next);
  };

  async function savePicture() {
    saveNumbered();
    setMessage("");
    try {
      const image = await drawReceiptImage(lines);
      const outcome = await shareImageFile(image, `${doc.number.trim() || word}.png`, `${docWord} ${doc.number.trim()}`);
      if (outcome === "downloaded") setMessage("Picture saved to your downloads.");
    } catch {
      setMessage("The picture could not be made on this phone. Try Print or save as PDF.");
    }
  }

  function startNext() {
    saveNumbered();
    setDoc(nextDocument(doc, takeId()));
    setMessage("");
  }

  const status = problems.length === 2 ? PROBLEM_TEXT.both : problems[0] === "business" ? PROBLEM_TEXT.business : PROBLEM_TEXT.items;
  return (
    <SiteFrame structuredData={toolJsonLd(tool)}>
      <ContentContainer>
        <div className="doc-page">
          <div className="doc-head">
            <Breadcrumbs
              crumbs={[
                ["Home", "/"],
                ["Free tools", "/tools"],
                [tool.short, `/tools/${tool.slug}`],
              ]}
            />
            <h1>{tool.title}</h1>
            <p className="site-intro">{tool.intro}</p>
          </div>
          <div className="doc-work">
            <DocForm
              kind={kind}
              doc={doc}
              total={totals.total}
              change={change}
              changeBusiness={changeBusiness}
              changeItem={changeItem}
              addItem={addItem}
              removeItem={removeItem}
              saveDetails={() => saveDocTool(doc)}
              changeLanguage={changeLanguage}
            />
            <section className="doc-preview" aria-labelledby="doc-preview-title">
              <h2 id="doc-preview-title">{kind === "receipt" ? "Your receipt" : "Your invoice"}</h2>
              <DocPaper lines={lines} label={`${docWord} ${doc.number.trim()}`} />
              {blocked ? (
                <p className="doc-status" role="status">
                  {`${status} to finish the ${word}.`}
                </p>
              ) : null}
              <div className="doc-actions">
                <a
                  className={`btn btn-primary${blocked ? " doc-disabled" : ""}`}
                  href={blocked ? undefined : whatsappLink(doc.customerPhone, receiptText(lines))}
                  target="_blank"
                  rel="noopener noreferrer"
                  role={blocked ? "link" : undefined}
                  aria-disabled={blocked || undefined}
                  onClick={(e) => (blocked ? e.preventDefault() : saveNumbered())}
                >
                  Send on WhatsApp
                </a>
                <button type="button" className="btn btn-secondary" disabled={blocked} onClick={() => void savePicture()}>
                  Save as a picture
                </button>
                <button
                  type="button"
                  className="btn btn-secondary"
                  disabled={blocked}
                  onClick={() => {
                    saveNumbered();
                    printPage();
                  }}
                >
                  Print or save as PDF
                </button>
                <button type="button" className="btn btn-secondary" onClick={startNext}>
                  {`Start the next ${word}`}
                </button>
              </div>
              {message ? (
                <p className="doc-message" role="status">
                  {message}
                </p>
              ) : null}
            </section>
          </div>
          <ToolArticle tool={tool} />
        </div>
      </ContentContainer>
    </SiteFrame>
  );
}
