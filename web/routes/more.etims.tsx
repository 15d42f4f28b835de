// The KRA eTIMS settings page.
import { EtimsScreen } from "../ui/etims/EtimsScreen";

export default function EtimsPage() {
  return <EtimsScreen />;
}
