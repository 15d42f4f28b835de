// The owner's reports page.
import { ReportsScreen } from "../ui/reports/ReportsScreen";

export default function ReportsPage() {
  return <ReportsScreen />;
}
