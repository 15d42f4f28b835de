import { PartnerPortal } from "../ui/partners/PartnerPortal";

export default function PartnersPage() {
  return <PartnerPortal />;
}
