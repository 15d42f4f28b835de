import { ProjectionsPage } from "../admin/projections/ProjectionsPage";

export default function AdminProjectionsPage() {
  return <ProjectionsPage />;
}
