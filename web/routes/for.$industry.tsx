import { useParams } from "react-router";
import { NotFoundPage } from "../ui/error-pages";
import { industryShortTitle } from "../site/frame/logic";
import { industryPageList } from "../site/content/industries";
import { ArticlePage } from "../site/pages/ArticlePage";

export default function IndustryPage() {
  const { industry = "" } = useParams();
  const page = industryPageList.find((p) => p.slug === industry);
  if (!page) return <NotFoundPage />;
  return (
    <ArticlePage
      key={industry}
      page={page}
      path={`/for/${industry}`}
      crumbs={[
        ["Home", "/"],
        ["For your business", "/for"],
        [industryShortTitle(page.title), `/for/${industry}`],
      ]}
    />
  );
}
