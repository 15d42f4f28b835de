// Help media: videos, posters and screenshots live in public storage, not in the bundle. Each
// category ships a small manifest of what exists, so that the library knows sizes and lengths
// without a network and draws nothing for media that were never made.
import { publicStorageUrl } from "../../data/remote/config";
import type { HelpLang } from "./types";

export interface VideoMedia {
  seconds: number;
  bytes: number;
  width: number;
  height: number;
  hash: string;
}
export interface ImageMedia {
  width: number;
  height: number;
  bytes: number;
  hash: string;
}
type PerLang<T> = Partial<Record<HelpLang, T>>;

export interface MediaManifest {
  videos?: Record<string, PerLang<VideoMedia>>;
  posters?: Record<string, PerLang<ImageMedia>>;
  shots?: Record<string, Record<string, PerLang<ImageMedia>>>;
}

/** Where the media are: the build's own setting, else the `help` bucket's v1 folder. */
export function helpMediaBase(configured: string | undefined = import.meta.env?.VITE_HELP_MEDIA_BASE): string {
  const base = configured && configured.trim() ? configured.trim() : publicStorageUrl("help", "v1");
  return base.endsWith("/") ? base : `${base}/`;
}

const url = (path: string, hash: string) => `${helpMediaBase()}${path}?v=${encodeURIComponent(hash)}`;
const seg = encodeURIComponent;

export interface Video extends VideoMedia {
  url: string;
}
export interface Image extends ImageMedia {
  url: string;
}

export function videoOf(manifest: MediaManifest, slug: string, lang: HelpLang): Video | undefined {
  const v = manifest.videos?.[slug]?.[lang];
  return v ? { ...v, url: url(`videos/${seg(slug)}/${lang}.mp4`, v.hash) } : undefined;
}

export function posterOf(manifest: MediaManifest, slug: string, lang: HelpLang): Image | undefined {
  const p = manifest.posters?.[slug]?.[lang];
  return p ? { ...p, url: url(`posters/${seg(slug)}/${lang}.webp`, p.hash) } : undefined;
}

export function shotOf(manifest: MediaManifest, slug: string, shot: string, lang: HelpLang): Image | undefined {
  const s = manifest.shots?.[slug]?.[shot]?.[lang];
  return s ? { ...s, url: url(`shots/${seg(slug)}/${seg(shot)}/${lang}.webp`, s.hash) } : undefined;
}

/** "4.2 MB" from a million bytes up, else whole kilobytes, at least "1 KB". */
export function mediaSize(bytes: number): string {
  if (bytes >= 1_000_000) return `${(Math.round(bytes / 100_000) / 10).toFixed(1)} MB`;
  return `${Math.max(1, Math.round(bytes / 1000))} KB`;
}

/** "1:05" from the rounded seconds. */
export function mediaLength(seconds: number): string {
  const s = Math.max(0, Math.round(seconds));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
}
