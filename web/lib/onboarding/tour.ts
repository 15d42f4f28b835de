// The welcome tour's cards in order: the welcome, the kind's own three (owner-only ones for
// owners), working offline, and a last card that says what comes next for this person.
import type { Role } from "../../data/rights";
import { industryPreset } from "../industries/presets";
import type { Texts } from "./step-texts";
import { stepIndustry, type OnboardingBusiness } from "./steps";
import { tourCards, type TourIcon } from "./tour-cards";

/** A text of the tour: a dictionary key with its values, or content in the four languages. */
export type TourText = { key: string; vars?: Record<string, string | Texts> } | { texts: Texts };

export type SlideIcon = TourIcon | "industry" | "offline" | "ready";

export interface TourSlide {
  /** A tour icon, or "industry" for the kind's own icon. */
  icon: SlideIcon;
  tag?: TourText;
  title: TourText;
  body: TourText;
}

export function tourCardsFor(business: OnboardingBusiness, role: Role, guided: boolean): TourSlide[] {
  const industry = stepIndustry(business);
  const owner = role === "owner";
  const slides: TourSlide[] = [
    {
      icon: "industry",
      tag: { key: "tourSetUpFor", vars: { kind: industryPreset(industry).name } },
      title: { key: "tourWelcomeTitle", vars: { name: String(business.name ?? "") } },
      body: { key: "tourWelcomeBody" },
    },
  ];
  for (const card of tourCards[industry]) {
    if (card.owner && !owner) continue;
    slides.push({ icon: card.icon, title: { texts: card.title }, body: { texts: card.body } });
  }
  slides.push({ icon: "offline", title: { key: "tourOfflineTitle" }, body: { key: "tourOfflineBody" } });
  if (!owner) slides.push({ icon: "customer", title: { key: "tourHelperTitle" }, body: { key: "tourHelperBody" } });
  else if (guided) slides.push({ icon: "ready", title: { key: "tourSetUpTitle" }, body: { key: "tourSetUpBody" } });
  else slides.push({ icon: "ready", title: { key: "tourStepsTitle" }, body: { key: "tourStepsBody" } });
  return slides;
}
