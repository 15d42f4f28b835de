import { useParams } from "react-router";
import { BusinessPage } from "../admin/businesses/BusinessPage";

export default function AdminBusinessPage() {
  const { id = "" } = useParams();
  return <BusinessPage key={id} id={id} />;
}
