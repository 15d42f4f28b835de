import { ViewAsPage } from "../admin/view-as/ViewAsPage";

export default function AdminViewAsPage() {
  return <ViewAsPage />;
}
