// The business record page.
import { BusinessRecordScreen } from "../ui/reports/BusinessRecordScreen";

export default function BusinessRecordPage() {
  return <BusinessRecordScreen />;
}
