import { UsagePage } from "../admin/insights/UsagePage";

export default function AdminUsagePage() {
  return <UsagePage />;
}
