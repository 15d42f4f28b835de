import { useRouteSearch } from "../ui/router";
import { BlogIndex } from "../site/blog/BlogIndex";

export default function BlogIndexPage() {
  const { lang } = useRouteSearch<{ lang?: "en" | "sw" }>();
  return <BlogIndex lang={lang} />;
}
