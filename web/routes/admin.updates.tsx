import { UpdatesPage } from "../admin/settings/UpdatesPage";

export default function AdminUpdatesRoute() {
  return <UpdatesPage />;
}
