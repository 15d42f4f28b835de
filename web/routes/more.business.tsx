// The business details page.
import { BusinessDetailsScreen } from "../ui/business/BusinessDetailsScreen";

export default function BusinessDetailsPage() {
  return <BusinessDetailsScreen />;
}
