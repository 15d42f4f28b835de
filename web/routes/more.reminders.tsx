// The debt reminders page.
import { RemindersScreen } from "../ui/reminders/RemindersScreen";

export default function RemindersPage() {
  return <RemindersScreen />;
}
