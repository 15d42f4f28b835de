// Settings of the public web site. The address, operator and contact are set per deployment
// (VITE_SITE_URL and friends); the rest is the same everywhere.
import { SITE_URL } from "../native/host";

const env = (import.meta as { env?: Record<string, string | undefined> }).env ?? {};

export interface SiteConfig {
  name: string;
  /** The site address without a trailing slash; empty when the deployment has none. */
  url: string;
  indexable: boolean;
  googleVerification: string;
  bingVerification: string;
  pilot: boolean;
  email: string;
  operator: string;
  whatsapp: string;
  year: number;
}

export const siteConfig: SiteConfig = {
  name: "Tellimoro",
  url: SITE_URL.replace(/\/+$/, ""),
  indexable: true,
  googleVerification: env.VITE_GOOGLE_VERIFICATION ?? "",
  bingVerification: env.VITE_BING_VERIFICATION ?? "",
  pilot: true,
  email: env.VITE_SITE_EMAIL ?? "hello@tellimoro.com",
  operator: env.VITE_SITE_OPERATOR ?? "Tellimoro",
  whatsapp: env.VITE_SITE_WHATSAPP ?? "",
  year: 2026,
};
