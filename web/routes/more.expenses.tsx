// The expenses page.
import { ExpensesScreen } from "../ui/expenses/ExpensesScreen";

export default function ExpensesPage() {
  return <ExpensesScreen />;
}
