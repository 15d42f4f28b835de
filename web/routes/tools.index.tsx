import { toolPages } from "../site/content/tools";
import { pageMeta } from "../site/meta";
import { IndexPage } from "../site/pages/IndexPage";

export default function ToolsIndex() {
  return (
    <IndexPage
      head={pageMeta({
        title: "Free business tools for Kenya: receipt and invoice maker | Tellimoro",
        description: "Make a receipt or an invoice on your phone in a minute, free. Print it, save it as a PDF or picture, or send it on WhatsApp.",
        path: "/tools",
      })}
      crumbs={[
        ["Home", "/"],
        ["Free tools", "/tools"],
      ]}
      heading="Free tools for small businesses in Kenya"
      lead="No sign-up and nothing to install. What you type stays on your phone."
      groups={[{ cards: toolPages.map((t) => ({ href: `/tools/${t.slug}`, title: t.short, description: t.description })) }]}
    />
  );
}
