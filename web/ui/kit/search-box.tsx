import type { InputHTMLAttributes } from "react";
import { Search } from "lucide-react";

/** A search input whose placeholder is also its name; a scan box takes keyboard-wedge scans. */
export function SearchBox({ placeholder, value, onChange, scanBox, ...rest }: Omit<InputHTMLAttributes<HTMLInputElement>, "onChange"> & { placeholder: string; value: string; onChange: (value: string) => void; scanBox?: boolean }) {
  return (
    <div className="search-box">
      <Search aria-hidden="true" />
      <input
        type="search"
        placeholder={placeholder}
        aria-label={placeholder}
        value={value}
        autoComplete="off"
        data-scan-box={scanBox ? "" : undefined}
        onChange={(e) => onChange(e.target.value)}
        {...rest}
      />
    </div>
  );
}
