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
