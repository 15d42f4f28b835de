import { useParams } from "react-router";
import { NotFoundPage } from "../ui/error-pages";
import { comparisonPages } from "../site/content/comparisons";
import { ArticlePage, beforeColon } from "../site/pages/ArticlePage";

export default function ComparisonPage() {
  const { slug = "" } = useParams();
  const page = comparisonPages.find((p) => p.slug === slug);
  if (!page) return <NotFoundPage />;
  return (
    <ArticlePage
      key={slug}
      page={page}
      path={`/compare/${slug}`}
      type="article"
      crumbs={[
        ["Home", "/"],
        ["Compare", "/compare"],
        [beforeColon(page.title).replace(/ for Kenyan small businesses$/, ""), `/compare/${slug}`],
      ]}
    />
  );
}
