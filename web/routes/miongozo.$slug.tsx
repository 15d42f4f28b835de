import { useParams } from "react-router";
import { NotFoundPage } from "../ui/error-pages";
import { swahiliGuides } from "../site/content/guides-sw";
import { ArticlePage, beforeColon } from "../site/pages/ArticlePage";

export default function MwongozoPage() {
  const { slug = "" } = useParams();
  const guide = swahiliGuides.find((g) => g.slug === slug);
  if (!guide) return <NotFoundPage />;
  return (
    <ArticlePage
      key={slug}
      page={guide}
      path={`/miongozo/${slug}`}
      type="article"
      crumbs={[
        ["Mwanzo", "/sw"],
        ["Miongozo", "/miongozo"],
        [beforeColon(guide.title), `/miongozo/${slug}`],
      ]}
    />
  );
}
