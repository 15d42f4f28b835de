import { BusinessList } from "../admin/businesses/BusinessList";

export default function AdminBusinessesPage() {
  return <BusinessList />;
}
