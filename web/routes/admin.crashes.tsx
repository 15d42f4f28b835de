import { CrashesPage } from "../admin/settings/CrashesPage";

export default function AdminCrashesRoute() {
  return <CrashesPage />;
}
