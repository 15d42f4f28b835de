import { useParams } from "react-router";
import { BlogArticle } from "../site/blog/BlogArticle";

export default function BlogArticlePage() {
  const { slug = "" } = useParams();
  return <BlogArticle key={slug} slug={slug} />;
}
