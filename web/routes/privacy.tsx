import { LegalPage } from "../site/legal/LegalPage";
import { privacySections } from "../site/legal/privacy";

export default function Privacy() {
  return <LegalPage title="Privacy policy" path="/privacy" description="What Tellimoro collects, why, who it is shared with, how long it is kept and your rights under Kenya's Data Protection Act." sections={privacySections} />;
}
