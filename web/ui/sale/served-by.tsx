// Who served the sale, from the staff list; a helper on that list always sells as themselves.
import { useState } from "react";
import { ToggleChip } from "../kit";
import type { Till } from "./till";

export function useServedBy(till: Till) {
  const [servedBy, setServedBy] = useState("");
  const { role, myStaff, staffList } = till;
  const servedName = role === "helper" && myStaff ? myStaff.name : servedBy;
  const servedMember = role === "helper" && myStaff ? myStaff : staffList.find((s) => s.name.trim().toLowerCase() === servedName.trim().toLowerCase());
  return { servedBy, setServedBy, servedName, servedMember };
}

export type ServedBy = ReturnType<typeof useServedBy>;

export function ServedByPart({ till, served }: { till: Till; served: ServedBy }) {
  const { t, staffList, myStaff } = till;
  if (!(till.staffOn && till.isSale && staffList.length)) return null;
  if (till.role === "helper" && myStaff)
    return (
      <p className="hint">
        {t("staffServedMine")}: {myStaff.name}
      </p>
    );
  const { servedBy, setServedBy } = served;
  // Named on screen too: a row of first names alone does not say what choosing one does.
  return (
    <div className="sale-served">
      <h2 className="label">{t("servedBy")}</h2>
      <div className="chip-row" role="group" aria-label={t("servedBy")}>
        {staffList.map((s) => (
          <ToggleChip key={s.id} pressed={servedBy === s.name} onChange={() => setServedBy(servedBy === s.name ? "" : s.name)}>
            {s.name}
          </ToggleChip>
        ))}
      </div>
    </div>
  );
}
