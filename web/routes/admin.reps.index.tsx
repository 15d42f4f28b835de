import { RepTeam } from "../admin/reps/RepTeam";

export default function AdminRepsPage() {
  return <RepTeam />;
}
