import { OverviewPage } from "../admin/insights/OverviewPage";

export default function AdminOverviewPage() {
  return <OverviewPage />;
}
