// Onboarding's texts in the reader's language: dictionary keys for the interface's own
// sentences, content maps for the steps and the kinds' tour cards.
import { useCallback } from "react";
import {
  BadgeCheck,
  BarChart3,
  Barcode,
  CalendarClock,
  CalendarDays,
  ChefHat,
  CircleCheckBig,
  Droplets,
  Factory,
  FileText,
  HandCoins,
  Layers,
  Package,
  Phone,
  Receipt,
  Settings,
  ShieldCheck,
  ShoppingCart,
  Smartphone,
  Tags,
  Timer,
  Truck,
  UserPlus,
  Users,
  UtensilsCrossed,
  Wallet,
  WifiOff,
  CloudUpload,
  type LucideIcon,
} from "lucide-react";
import { useLanguage } from "../../lib/i18n";
import { useT } from "../../lib/i18n/useT";
import { industryIcons, industryPreset, type Wording } from "../../lib/industries";
import { inLanguage, stepText, type Texts } from "../../lib/onboarding/step-texts";
import { stepIndustry, type OnboardingBusiness, type StepId } from "../../lib/onboarding/steps";
import type { SlideIcon, TourText } from "../../lib/onboarding/tour";
import { ownValue } from "../../lib/own";

const slideIcons: Record<Exclude<SlideIcon, "industry">, LucideIcon> = {
  sale: ShoppingCart,
  deni: HandCoins,
  stock: Package,
  prices: Tags,
  delivery: Truck,
  booking: CalendarDays,
  staff: Users,
  variants: Layers,
  supplier: Truck,
  receipt: Receipt,
  serial: Barcode,
  warranty: ShieldCheck,
  quote: FileText,
  expiry: Timer,
  barcode: Barcode,
  customer: UserPlus,
  menu: UtensilsCrossed,
  mpesa: Wallet,
  bottles: Droplets,
  recipe: ChefHat,
  production: Factory,
  report: BarChart3,
  settings: Settings,
  offline: WifiOff,
  ready: CircleCheckBig,
};

export function slideIcon(icon: SlideIcon, business: OnboardingBusiness): LucideIcon {
  return icon === "industry" ? industryIcons[stepIndustry(business)] : (ownValue(slideIcons, icon) ?? Package);
}

const itemIcons: Record<Wording, LucideIcon> = { goods: Package, services: BadgeCheck, menu: UtensilsCrossed };

const stepIcons: Partial<Record<StepId, LucideIcon>> = {
  details: Phone,
  opening_stock: Package,
  variant: Layers,
  serial: Smartphone,
  supplier: Truck,
  recipe: ChefHat,
  production: Factory,
  staff: Users,
  customer: UserPlus,
  booking: CalendarClock,
  quote: FileText,
  sale: ShoppingCart,
  credit: HandCoins,
  delivery: Truck,
  backup: CloudUpload,
  team: Users,
};

export function stepIcon(step: StepId, business: OnboardingBusiness): LucideIcon {
  if (step === "items") return itemIcons[industryPreset(stepIndustry(business)).wording];
  return ownValue(stepIcons, step) ?? Package;
}

export interface OnboardingWords {
  text(text: TourText): string;
  step(step: StepId, business: OnboardingBusiness): { title: string; hint: string };
  kind(business: OnboardingBusiness): string;
}

export function useOnboardingWords(): OnboardingWords {
  const t = useT();
  const language = useLanguage();
  const text = useCallback(
    (x: TourText) => {
      if ("texts" in x) return inLanguage(x.texts, language);
      const vars = Object.fromEntries(Object.entries(x.vars ?? {}).map(([k, v]) => [k, typeof v === "string" ? v : inLanguage(v as Texts, language)]));
      return t(x.key, vars);
    },
    [t, language],
  );
  const step = useCallback(
    (id: StepId, business: OnboardingBusiness) => {
      const industry = stepIndustry(business);
      const s = stepText(id, industry, industryPreset(industry).wording);
      return { title: inLanguage(s.title, language), hint: inLanguage(s.hint, language) };
    },
    [language],
  );
  const kind = useCallback((business: OnboardingBusiness) => inLanguage(industryPreset(stepIndustry(business)).name, language), [language]);
  return { text, step, kind };
}
