import { AppVersionsPage } from "../admin/settings/AppVersionsPage";

export default function AdminAppVersionsRoute() {
  return <AppVersionsPage />;
}
