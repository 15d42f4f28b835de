import { comparisons, freeTools, guidePath, guidesIn, industryPages } from "../site/content-index";
import { comparisonPages } from "../site/content/comparisons";
import { industryPageList } from "../site/content/industries";
import { toolPages } from "../site/content/tools";
import { pageMeta } from "../site/meta";
import { IndexPage } from "../site/pages/IndexPage";

const describe = (list: { slug: string; description: string }[], slug: string) => list.find((p) => p.slug === slug)?.description ?? "";

export default function GuidesIndex() {
  return (
    <IndexPage
      head={pageMeta({
        title: "Guides for small businesses in Kenya | Tellimoro",
        description: "Plain guides for Kenyan shops and small businesses: eTIMS, M-Pesa till records, deni, stock, receipts and keeping books on a phone.",
        path: "/guides",
        alternate: "/miongozo",
      })}
      crumbs={[
        ["Home", "/"],
        ["Guides", "/guides"],
      ]}
      heading="Guides for small businesses in Kenya"
      lead="Short, practical answers to the questions shop owners ask most: KRA and eTIMS, M-Pesa records, customers who owe you, stock and receipts."
      groups={[
        { cards: guidesIn("en").map((g) => ({ href: guidePath(g), title: g.title, description: g.description })) },
        { heading: "Free tools", cards: freeTools.map((t) => ({ href: `/tools/${t.slug}`, title: t.short, description: describe(toolPages, t.slug) })) },
        { heading: "For your kind of business", cards: industryPages.map((p) => ({ href: `/for/${p.slug}`, title: p.title, description: describe(industryPageList, p.slug) })) },
        { heading: "Comparisons", cards: comparisons.map((p) => ({ href: `/compare/${p.slug}`, title: p.title, description: describe(comparisonPages, p.slug) })) },
      ]}
    />
  );
}
