import { HelpIndexPage } from "../site/help/HelpPages";

export default function HelpIndexSw() {
  return <HelpIndexPage lang="sw" />;
}
