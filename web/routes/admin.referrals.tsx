import { PageFrame } from "../admin/ui/blocks";
import { PartnerList } from "../admin/referrals/PartnerList";

export default function AdminReferralsPage() {
  return (
    <PageFrame title="Referrals" description="Partners who bring shops with their own code, and their review.">
      <PartnerList />
    </PageFrame>
  );
}
