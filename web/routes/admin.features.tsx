import { FeaturesPage } from "../admin/settings/FeaturesPage";

export default function AdminFeaturesRoute() {
  return <FeaturesPage />;
}
