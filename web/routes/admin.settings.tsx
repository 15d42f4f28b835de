import { SettingsPage } from "../admin/settings/SettingsPage";

export default function AdminSettingsRoute() {
  return <SettingsPage />;
}
