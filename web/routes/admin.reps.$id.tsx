import { useParams } from "react-router";
import { RepPage } from "../admin/reps/RepPage";

export default function AdminRepPage() {
  const { id = "" } = useParams();
  return <RepPage key={id} id={id} />;
}
