import { LegalPage } from "../site/legal/LegalPage";
import { deletionSections } from "../site/legal/deletion";

export default function DeleteAccount() {
  return <LegalPage title="Delete your account" path="/delete-account" description="How to ask for your Tellimoro account and business records to be deleted, and what is deleted." sections={deletionSections} />;
}
