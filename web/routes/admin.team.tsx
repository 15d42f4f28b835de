import { TeamPage } from "../admin/settings/TeamPage";

export default function AdminTeamRoute() {
  return <TeamPage />;
}
