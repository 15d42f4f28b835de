import { HelpIndexPage } from "../site/help/HelpPages";

export default function HelpIndex() {
  return <HelpIndexPage lang="en" />;
}
