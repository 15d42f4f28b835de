import { guidePath, guidesIn } from "../site/content-index";
import { pageMeta } from "../site/meta";
import { IndexPage } from "../site/pages/IndexPage";

export default function MiongozoIndex() {
  return (
    <IndexPage
      language="sw"
      head={pageMeta({
        title: "Miongozo kwa biashara ndogo Kenya | Tellimoro",
        description: "Miongozo rahisi kwa maduka na biashara ndogo Kenya: eTIMS, madeni ya wateja na kuweka rekodi za biashara kwenye simu.",
        path: "/miongozo",
        language: "sw",
        alternate: "/guides",
      })}
      crumbs={[
        ["Mwanzo", "/sw"],
        ["Miongozo", "/miongozo"],
      ]}
      heading="Miongozo kwa biashara ndogo Kenya"
      lead="Majibu mafupi kwa maswali ambayo wenye maduka huuliza mara nyingi: KRA na eTIMS, madeni ya wateja na rekodi za biashara."
      extra={
        <p>
          <a href="/guides" hrefLang="en" lang="en">
            Read in English
          </a>
        </p>
      }
      groups={[{ cards: guidesIn("sw").map((g) => ({ href: guidePath(g), title: g.title, description: g.description })) }]}
    />
  );
}
