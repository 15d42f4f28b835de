import { UserList } from "../admin/users/UserList";

export default function AdminUsersPage() {
  return <UserList />;
}
