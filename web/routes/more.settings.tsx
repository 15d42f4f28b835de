// The owner's shop settings.
import { ShopSettingsScreen } from "../ui/more/ShopSettingsScreen";

export default function ShopSettingsPage() {
  return <ShopSettingsScreen />;
}
