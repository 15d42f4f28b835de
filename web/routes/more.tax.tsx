// The tax summary page.
import { TaxSummaryScreen } from "../ui/reports/TaxSummaryScreen";

export default function TaxSummaryPage() {
  return <TaxSummaryScreen />;
}
