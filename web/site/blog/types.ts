// A blog post as the public pages read it. `body_html` comes from an AI writer and an editor,
// so it is only ever shown through sanitizeHtml.
export type BlogLanguage = "en" | "sw";

export interface BlogPost {
  slug: string;
  title: string;
  seo_title: string;
  meta_description: string;
  excerpt: string;
  language: BlogLanguage;
  published_at: string;
  updated_at: string;
  reading_time_min: number;
  word_count: number;
  keywords: string[];
  author: string;
  body_html?: string;
  faq: { q: string; a: string }[];
  cluster_id: string | null;
}

export interface BlogCluster {
  id: string;
  title: string;
}

export interface BlogList {
  posts: BlogPost[];
  clusters: BlogCluster[];
}

export interface RelatedPost {
  slug: string;
  title: string;
  excerpt: string;
}

export interface BlogPostAnswer {
  post: BlogPost | null;
  related: RelatedPost[];
}
