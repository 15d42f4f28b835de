import { useParams } from "react-router";
import { NotFoundPage } from "../ui/error-pages";
import { englishGuides } from "../site/content/guides-en";
import { ArticlePage, beforeColon } from "../site/pages/ArticlePage";

export default function GuidePage() {
  const { slug = "" } = useParams();
  const guide = englishGuides.find((g) => g.slug === slug);
  if (!guide) return <NotFoundPage />;
  return (
    <ArticlePage
      key={slug}
      page={guide}
      path={`/guides/${slug}`}
      type="article"
      crumbs={[
        ["Home", "/"],
        ["Guides", "/guides"],
        [beforeColon(guide.title), `/guides/${slug}`],
      ]}
    />
  );
}
