// One layaway's page.
import { useParams } from "react-router";
import { LayawayScreen } from "../ui/layaway/LayawayScreen";

export default function LayawayPage() {
  const { id = "" } = useParams();
  return <LayawayScreen id={id} />;
}
