import { AiPage } from "../admin/settings/AiPage";

export default function AdminAiRoute() {
  return <AiPage />;
}
