import { ResetPage } from "../site/reset/ResetPage";

export default function Reset() {
  return <ResetPage />;
}
