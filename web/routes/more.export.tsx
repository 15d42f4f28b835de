// The accounting export page.
import { ExportScreen } from "../ui/export/ExportScreen";

export default function ExportPage() {
  return <ExportScreen />;
}
