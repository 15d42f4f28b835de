// The discounts page.
import { DiscountsScreen } from "../ui/discounts/DiscountsScreen";

export default function DiscountsPage() {
  return <DiscountsScreen />;
}
