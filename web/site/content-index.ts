// What the public site holds: guides (English and Kiswahili), industry pages, comparisons and
// free tools. Stand-in: the content pages fill these lists when they are built; until then they
// are empty, and the landing page's guides section, the site footer's columns and "Read next"
// show only their headings and fixed links.
export interface GuideEntry {
  slug: string;
  title: string;
  description: string;
  language: "en" | "sw";
}
export interface ContentEntry {
  slug: string;
  title: string;
}
export interface ToolEntry {
  slug: string;
  short: string;
}

export const guides: GuideEntry[] = [];
export const industryPages: ContentEntry[] = [];
export const comparisons: ContentEntry[] = [];
export const freeTools: ToolEntry[] = [];

export const guidesIn = (language: "en" | "sw") => guides.filter((g) => g.language === language);
export const guidePath = (guide: Pick<GuideEntry, "slug" | "language">) => `${guide.language === "sw" ? "/miongozo" : "/guides"}/${guide.slug}`;
