// What follows a maker: the note on privacy, the app's offer and the how-to article.
import { freeTools } from "../content-index";
import type { ToolPage } from "../content/tools";
import { siteCopy } from "../frame/copy";
import { FaqBlock, ReadNext, TryFreeAside } from "../frame/SiteFrame";
import { longDate } from "../meta";
import { siteConfig } from "../config";

export function ToolArticle({ tool }: { tool: ToolPage }) {
  const other = freeTools.find((t) => t.slug !== tool.slug)!;
  const copy = siteCopy.en;
  return (
    <div className="doc-after">
      <p className="site-small">
        Made on your phone. Nothing you type here is sent to {siteConfig.name}. This is not a KRA eTIMS invoice.
      </p>
      <aside className="site-try doc-offer">
        <h2>Tired of typing it every time?</h2>
        <p>{siteConfig.name} keeps your products, customers and deni, and makes the receipt by itself with every sale.</p>
        <a href="/app" className="site-pill">
          {copy.start}
        </a>
      </aside>
      <article className="site-article">
        <h2>How to make {tool.kind === "receipt" ? "a receipt" : "an invoice"} online</h2>
        <p className="site-intro">{tool.intro}</p>
        <ol>
          {tool.steps.map((s) => (
            <li key={s}>{s}</li>
          ))}
        </ol>
        {tool.sections.map((s) => (
          <section key={s.h2}>
            <h2>{s.h2}</h2>
            <p>
              <strong>{s.answer}</strong>
            </p>
            {s.paragraphs.map((p) => (
              <p key={p}>{p}</p>
            ))}
          </section>
        ))}
        <p>
          Need {other.kind === "receipt" ? "a receipt" : "an invoice"} instead? Use the <a href={`/tools/${other.slug}`}>{other.short.toLowerCase()}</a>.
        </p>
        <p className="site-small">
          {copy.updated} {longDate(tool.updated)}
        </p>
        <FaqBlock items={tool.faq} title={copy.faq} />
        <ReadNext slugs={tool.related} title={copy.readNext} language="en" />
        <TryFreeAside language="en" />
      </article>
    </div>
  );
}
