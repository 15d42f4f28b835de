// The staff performance page.
import { PerformanceScreen } from "../ui/staff/PerformanceScreen";

export default function PerformancePage() {
  return <PerformanceScreen />;
}
