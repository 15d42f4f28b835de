import { BlogPage } from "../admin/blog/BlogPage";

export default function AdminBlogPage() {
  return <BlogPage />;
}
