// The console's "Auto blog": steering the AI writer, reviewing and publishing its posts.
import { useState } from "react";
import { OptionPills, PageFrame } from "../ui/blocks";
import { OverviewSection, useBlogOverview } from "./OverviewSection";
import { PostsSection } from "./PostsSection";
import { TopicsSection } from "./TopicsSection";
import "./blog.css";

type Part = "overview" | "posts" | "topics";
const PARTS: { value: Part; label: string }[] = [
  { value: "overview", label: "Overview and settings" },
  { value: "posts", label: "Posts" },
  { value: "topics", label: "Topic queue" },
];

export function BlogPage() {
  const [part, setPart] = useState<Part>("overview");
  const overview = useBlogOverview();
  return (
    <PageFrame
      title="Auto blog"
      description="Articles written by AI from the topic queue, put on the calendar and published on the site's blog. Topics marked review first wait here before they go on the calendar."
    >
      <OptionPills label="Section" options={PARTS} value={part} onChange={setPart} />
      {part === "overview" ? <OverviewSection /> : part === "posts" ? <PostsSection /> : <TopicsSection clusters={overview.data?.clusters ?? []} />}
    </PageFrame>
  );
}
