import { useParams } from "react-router";
import { UserPage } from "../admin/users/UserPage";

export default function AdminUserPage() {
  const { id = "" } = useParams();
  return <UserPage key={id} id={id} />;
}
