// The Invite a shop page.
import { InviteShopScreen } from "../ui/invite/InviteShopScreen";

export default function InvitePage() {
  return <InviteShopScreen />;
}
