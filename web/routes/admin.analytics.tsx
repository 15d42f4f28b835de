import { AnalyticsPage } from "../admin/insights/AnalyticsPage";

export default function AdminAnalyticsPage() {
  return <AnalyticsPage />;
}
