import {
  Bike,
  Briefcase,
  ClipboardList,
  Droplets,
  Factory,
  Hammer,
  LayoutGrid,
  Package,
  Pill,
  Scissors,
  Shirt,
  ShoppingBasket,
  Smartphone,
  Smile,
  Store,
  Truck,
  UtensilsCrossed,
  Wine,
  Wrench,
  type LucideIcon,
} from "lucide-react";
import type { IndustryId, Wording } from "./presets";

export const industryIcons: Record<IndustryId, LucideIcon> = {
  retail: Store,
  wholesale: Truck,
  salon: Scissors,
  clothes: Shirt,
  electronics: Smartphone,
  hardware: Hammer,
  chemist: Pill,
  dental: Smile,
  food: UtensilsCrossed,
  bar: Wine,
  water: Droplets,
  delivery: Bike,
  manufacturer: Factory,
  market: ShoppingBasket,
  repairs: Wrench,
  services: Briefcase,
  custom: LayoutGrid,
};

/** The Stock tab's icon for each wording. */
export const wordingIcons: Record<Wording, LucideIcon> = {
  goods: Package,
  services: ClipboardList,
  menu: UtensilsCrossed,
};
