import { industryPageList } from "../site/content/industries";
import { pageMeta } from "../site/meta";
import { IndexPage } from "../site/pages/IndexPage";

export default function ForIndex() {
  return (
    <IndexPage
      head={pageMeta({
        title: "Tellimoro for every kind of business in Kenya",
        description: "Shops, salons, chemists, hardware, bars, water refill, fundis and more: see how Tellimoro sets itself up for your kind of business.",
        path: "/for",
      })}
      crumbs={[
        ["Home", "/"],
        ["For your business", "/for"],
      ]}
      heading="Tellimoro for every kind of business"
      lead="Pick your trade to see what Tellimoro does for it. Every kind of business gets the same offline till, deni book and stock, with the words and tools of its trade."
      groups={[{ cards: industryPageList.map((p) => ({ href: `/for/${p.slug}`, title: p.title, description: p.description })) }]}
    />
  );
}
