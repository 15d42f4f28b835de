// The staff and pay page.
import { StaffScreen } from "../ui/staff/StaffScreen";

export default function StaffPage() {
  return <StaffScreen />;
}
