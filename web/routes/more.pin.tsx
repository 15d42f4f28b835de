// The App lock settings page.
import { PinSettingsScreen } from "../ui/pin/PinSettingsScreen";

export default function PinPage() {
  return <PinSettingsScreen />;
}
