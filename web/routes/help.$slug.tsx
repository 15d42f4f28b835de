import { useParams } from "react-router";
import { HelpArticlePage } from "../site/help/HelpPages";

export default function HelpArticle() {
  const { slug = "" } = useParams();
  return <HelpArticlePage lang="en" slug={slug} />;
}
