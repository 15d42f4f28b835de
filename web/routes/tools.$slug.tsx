import { useParams } from "react-router";
import { NotFoundPage } from "../ui/error-pages";
import { toolPages } from "../site/content/tools";
import { DocMakerPage } from "../site/tools/DocMakerPage";

export default function ToolPage() {
  const { slug = "" } = useParams();
  const tool = toolPages.find((t) => t.slug === slug);
  if (!tool) return <NotFoundPage />;
  // A new tool starts a new document: nothing typed for one kind carries into the other.
  return <DocMakerPage key={slug} tool={tool} />;
}
