// The backup screen: the account and the state of the backup.
import { BackupScreen } from "../ui/sync/BackupScreen";

export default function BackupPage() {
  return <BackupScreen />;
}
