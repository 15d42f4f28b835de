// The product's mark: a blue rounded square with a white shop front under a scalloped awning
// and a mango tick, drawn on a 48 × 48 grid so it stays sharp at any size.
import { siteConfig } from "./config";
import "./brand.css";

export function LogoMark({ size = 32, animated = false }: { size?: number; animated?: boolean }) {
  const stroke = size < 36 ? 4 : size < 56 ? 3.4 : 3;
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 48 48"
      aria-hidden="true"
      className={animated ? "logo-mark logo-animated" : "logo-mark"}
      style={{ borderRadius: size * 0.29 }}
    >
      <rect width="48" height="48" rx="14" fill="#1D4ED8" />
      <g fill="none" stroke="#FFFFFF" strokeWidth={stroke} strokeLinecap="round" strokeLinejoin="round">
        <path d="M11 19 q3.25 4 6.5 0 q3.25 4 6.5 0 q3.25 4 6.5 0 q3.25 4 6.5 0 M11 19 l3 -7 h20 l3 7" />
        <path d="M13 22 v14 h22 v-14" />
      </g>
      <path
        className="logo-tick"
        pathLength={1}
        d="M18.5 29 l4 4 l7.5 -8"
        fill="none"
        stroke="#FF9F1C"
        strokeWidth={stroke + 0.4}
        strokeLinecap="round"
        strokeLinejoin="round"
      />
    </svg>
  );
}

/** The product name in two runs, the second in the primary colour. */
export function Wordmark({ name = siteConfig.name }: { name?: string }) {
  const cut = Math.ceil(name.length / 2);
  return (
    <span className="wordmark">
      {name.slice(0, cut)}
      <span className="wordmark-second">{name.slice(cut)}</span>
    </span>
  );
}
