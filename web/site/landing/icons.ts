// The landing page's icons for the counter rows and the feature groups.
import {
  AlertTriangle,
  Barcode,
  Boxes,
  CalendarDays,
  ClipboardList,
  Contact,
  Factory,
  HandCoins,
  Palette,
  ShieldCheck,
  ShoppingCart,
  Smartphone,
  Timer,
  Truck,
  Users,
  Wallet,
  type LucideIcon,
} from "lucide-react";
import type { CounterRowId } from "./copy/types";

export const counterRowIcons: Record<CounterRowId, LucideIcon> = {
  bookings: CalendarDays,
  deliveries: Truck,
  production: Factory,
  staff: Wallet,
  serials: Barcode,
  variants: Palette,
  expiry: Timer,
  low: AlertTriangle,
  quotes: ClipboardList,
  customers: Users,
};

/** One per feature group, in the groups' order. */
export const featureIcons: LucideIcon[] = [ShoppingCart, HandCoins, Boxes, Contact, Users, CalendarDays, ShieldCheck, Smartphone];
