// The bookings page; `customer` opens the booking form for that customer.
import { useRouteSearch } from "../ui/router";
import { BookingsScreen } from "../ui/bookings/BookingsScreen";

export default function BookingsPage() {
  const search = useRouteSearch<{ customer?: string }>();
  return <BookingsScreen customerId={search.customer} />;
}
