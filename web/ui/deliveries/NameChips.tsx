// People's names as chips to tap, with a search once the list is long: riders of deliveries,
// staff who serve bookings.
import { useMemo, useState } from "react";
import { useT } from "../../lib/i18n/useT";
import { ChipRow, SearchBox, ToggleChip } from "../kit";

const SEARCH_FROM = 7;

/** The names whose lower-cased text holds the search, with its runs of blanks taken as one. */
export function matchingNames(names: readonly string[], search: string): string[] {
  const q = search.toLowerCase().replace(/\s+/g, " ").trim();
  return q ? names.filter((n) => n.toLowerCase().includes(q)) : [...names];
}

export function NameChips({ names, chosen, onPick, label }: { names: readonly string[]; chosen: string; onPick: (name: string) => void; label: string }) {
  const t = useT();
  const [search, setSearch] = useState("");
  const shown = useMemo(() => matchingNames(names, search), [names, search]);
  if (!names.length) return null;
  return (
    <div className="name-chips">
      {names.length >= SEARCH_FROM ? <SearchBox placeholder={t("nameSearch")} value={search} onChange={setSearch} /> : null}
      {shown.length ? (
        <ChipRow label={label}>
          {shown.map((name) => (
            <ToggleChip key={name} pressed={name === chosen} onChange={() => onPick(name)}>
              {name}
            </ToggleChip>
          ))}
        </ChipRow>
      ) : (
        <p className="hint">{t("nameNoMatch")}</p>
      )}
    </div>
  );
}
