// The guides of the public site, English and Kiswahili. Stand-in: the guide pages are built
// with the content pages, which fill this list; until then there are none, and the landing
// page's guides section, the site footer and "Read next" show only their headings and links.
export interface GuideEntry {
  slug: string;
  title: string;
  description: string;
  language: "en" | "sw";
}

export const guides: GuideEntry[] = [];

export const guidesIn = (language: "en" | "sw") => guides.filter((g) => g.language === language);
export const guidePath = (guide: Pick<GuideEntry, "slug" | "language">) => `${guide.language === "sw" ? "/miongozo" : "/guides"}/${guide.slug}`;
