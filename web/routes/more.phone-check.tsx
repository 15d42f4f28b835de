// The phone check support page.
import { PhoneCheckScreen } from "../ui/more/PhoneCheckScreen";

export default function PhoneCheckPage() {
  return <PhoneCheckScreen />;
}
