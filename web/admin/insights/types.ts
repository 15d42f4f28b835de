// What the console's insight functions answer.

export interface Overview {
  businesses: number;
  new_businesses_7d: number;
  active_7d: number;
  active_30d: number;
  suspended: number;
  customers: number;
  products: number;
  sales: number;
  sales_value: number;
  accounts: number;
  recent_businesses: { id: string; name: string | null; owner_name: string | null; owner_whatsapp: string | null; contact_email: string | null; owner_email: string | null; registered_at: string | null }[];
}

export interface AnalyticsDay {
  date: string;
  new_businesses: number;
  new_accounts: number;
  selling_businesses: number;
  sales: number;
  sales_value: number;
}

export interface Analytics {
  series: AnalyticsDay[];
  businesses_before: number;
  funnel: { accounts: number; businesses: number; with_customers: number; with_sales: number; active_7d: number };
  adoption: { businesses: number; products: number; credit_sales: number; quotes: number; purchases: number; helpers: number; vat: number };
  payment_methods: Record<string, number>;
  top_businesses: { id: string; name: string | null; sales: number; sales_value: number }[];
}

export type LabelValue = { label: string; value: number };

export interface Usage {
  devices_total: number;
  installed_total: number;
  active_devices: number;
  active_today: number;
  new_devices: number;
  installs: number;
  businesses_active: number;
  signed_in_devices: number;
  seconds: number;
  device_days: number;
  sessions: number;
  series: { date: string; devices: number; seconds: number; new_devices: number; installs: number }[];
  hours: { hour: number; sessions: number }[];
  screens: { name: string; views: number; devices: number; businesses: number }[];
  actions: { name: string; times: number; devices: number; businesses: number }[];
  by_install: LabelValue[];
  by_type: LabelValue[];
  by_os: LabelValue[];
  by_model: LabelValue[];
  by_browser: LabelValue[];
  by_language: LabelValue[];
  by_country: LabelValue[];
  by_build: LabelValue[];
  businesses: { id: string; name: string | null; seconds: number; sessions: number; devices: number; last_at: string | null }[];
}

export type Reached = { visitors: number; opened_app: number; accounts: number; businesses: number };
export type Landed = { path: string; visitors: number; opened_app: number; businesses: number };

export interface Acquisition {
  visitors: number;
  page_views: number;
  site_sessions: number;
  site_seconds: number;
  new_devices: number;
  opened_app: number;
  accounts: number;
  businesses: number;
  series: { date: string; visitors: number; app_opens: number }[];
  visits_by_channel: LabelValue[];
  channels: (Reached & { channel: string })[];
  sources: (Reached & { source: string; channel: string })[];
  blog: Landed[];
  landings: Landed[];
  campaigns: { campaign: string; source: string; medium: string; visitors: number; opened_app: number; businesses: number }[];
  pages: { name: string; views: number; visitors: number }[];
  referrers: LabelValue[];
  countries: LabelValue[];
}
