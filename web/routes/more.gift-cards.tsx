// The gift-card page.
import { GiftCardsScreen } from "../ui/gift-cards/GiftCardsScreen";

export default function GiftCardsPage() {
  return <GiftCardsScreen />;
}
