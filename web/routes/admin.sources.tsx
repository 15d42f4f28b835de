import { SourcesPage } from "../admin/sources/SourcesPage";

export default function AdminSourcesPage() {
  return <SourcesPage />;
}
