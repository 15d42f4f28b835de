import { Outlet } from "react-router";
import { AdminFrame } from "../admin/ui/AdminFrame";

export default function AdminLayout() {
  return (
    <AdminFrame>
      <Outlet />
    </AdminFrame>
  );
}
