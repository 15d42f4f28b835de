// The layaways page.
import { LayawaysScreen } from "../ui/layaway/LayawaysScreen";

export default function LayawaysPage() {
  return <LayawaysScreen />;
}
