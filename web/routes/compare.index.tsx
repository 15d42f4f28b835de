import { comparisonPages } from "../site/content/comparisons";
import { pageMeta } from "../site/meta";
import { IndexPage } from "../site/pages/IndexPage";

export default function CompareIndex() {
  return (
    <IndexPage
      head={pageMeta({
        title: "Compare Tellimoro with a daftari, Excel and big CRMs",
        description: "Honest side-by-side comparisons of Tellimoro with the exercise book, spreadsheets and large CRM suites, for Kenyan small businesses.",
        path: "/compare",
      })}
      crumbs={[
        ["Home", "/"],
        ["Compare", "/compare"],
      ]}
      heading="Compare your options"
      lead="Most small businesses keep records in a daftari, a spreadsheet or a big CRM. Here is what each does well, where it falls short, and where Tellimoro fits."
      groups={[{ cards: comparisonPages.map((p) => ({ href: `/compare/${p.slug}`, title: p.title, description: p.description })) }]}
    />
  );
}
