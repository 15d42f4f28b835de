import { ActivityPage } from "../admin/settings/ActivityPage";

export default function AdminActivityRoute() {
  return <ActivityPage />;
}
