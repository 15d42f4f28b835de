// A console search box: the search runs 300 ms after the last keystroke.
import { useEffect, useState } from "react";
import { SearchBox } from "../../ui/kit";

export function useDebounced<T>(value: T, ms = 300): T {
  const [settled, setSettled] = useState(value);
  useEffect(() => {
    const timer = setTimeout(() => setSettled(value), ms);
    return () => clearTimeout(timer);
  }, [value, ms]);
  return settled;
}

export function AdminSearch({ placeholder, value, onChange }: { placeholder: string; value: string; onChange: (v: string) => void }) {
  return <SearchBox placeholder={placeholder} aria-label={placeholder} value={value} onChange={onChange} />;
}
