// The deliveries page.
import { DeliveriesScreen } from "../ui/deliveries/DeliveriesScreen";

export default function DeliveriesPage() {
  return <DeliveriesScreen />;
}
