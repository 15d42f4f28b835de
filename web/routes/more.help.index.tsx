// The help home.
import { HelpHome } from "../ui/help/HelpHome";

export default function HelpHomePage() {
  return <HelpHome />;
}
