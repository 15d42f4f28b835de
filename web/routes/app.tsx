// The Today screen: the phone's list of figures, or the desk's dashboard.
import { useWideScreen } from "../ui/kit";
import { TodayDashboard } from "../ui/today/TodayDashboard";
import { TodayScreen } from "../ui/today/TodayScreen";

export default function TodayPage() {
  return useWideScreen() ? <TodayDashboard /> : <TodayScreen />;
}
