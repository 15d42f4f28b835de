import { useParams } from "react-router";
import { HelpArticlePage } from "../site/help/HelpPages";

export default function HelpArticleSw() {
  const { slug = "" } = useParams();
  return <HelpArticlePage lang="sw" slug={slug} />;
}
