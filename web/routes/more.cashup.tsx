// The end-of-day cash-up page.
import { CashUpScreen } from "../ui/cashup/CashUpScreen";

export default function CashUpPage() {
  return <CashUpScreen />;
}
