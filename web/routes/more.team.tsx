// The Helpers page.
import { TeamScreen } from "../ui/team/TeamScreen";

export default function TeamPage() {
  return <TeamScreen />;
}
