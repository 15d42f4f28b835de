// The owner's staff list: names, commission and the account each person signs in with.
import { useEffect, useState } from "react";
import { Trash2, Users } from "lucide-react";
import { listMembers, type Member } from "../../data/account";
import { useAccount } from "../../data/account/session";
import { useOnline } from "../../data/live";
import { newId } from "../../data/db";
import { useT } from "../../lib/i18n/useT";
import { activeStaff, type StaffMember } from "../../lib/staff/pay";
import { saveStaff } from "../../lib/staff/records";
import { Button, ChoiceGroup, EmptyState, Field, toast } from "../kit";

interface Row {
  id: string;
  name: string;
  commission: string;
  user_id: string | null;
}

const toRows = (staff: StaffMember[]): Row[] => activeStaff(staff).map((m) => ({ id: m.id, name: m.name, commission: String(m.commission ?? 0), user_id: m.user_id ?? null }));

function useMembers(businessId: string | undefined): Member[] | null | undefined {
  const account = useAccount();
  const online = useOnline();
  const [members, setMembers] = useState<Member[] | null | undefined>(undefined);
  useEffect(() => {
    if (!businessId || !account || !online) {
      setMembers(null);
      return;
    }
    let live = true;
    listMembers(businessId).then(
      (list) => live && setMembers(list),
      () => live && setMembers(null),
    );
    return () => {
      live = false;
    };
  }, [businessId, account, online]);
  return members;
}

export function StaffEditor({ staff, businessId }: { staff: StaffMember[]; businessId: string | undefined }) {
  const t = useT();
  const account = useAccount();
  const members = useMembers(businessId);
  const [rows, setRows] = useState<Row[]>(() => toRows(staff));
  const [saving, setSaving] = useState(false);
  const change = (i: number, c: Partial<Row>) => setRows((r) => r.map((row, j) => (j === i ? { ...row, ...c } : row)));

  const save = async () => {
    setSaving(true);
    try {
      await saveStaff(rows.map((r) => ({ id: r.id, name: r.name, commission: Number(r.commission.replace(",", ".")) || 0, user_id: r.user_id })));
      toast.success(t("saved"));
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setSaving(false);
    }
  };

  const memberLabel = (m: Member) => `${m.display_name || m.user_id.slice(0, 8)}${m.role === "owner" ? ` (${t("roleOwner")})` : ""}`;
  return (
    <section className="staff-section" aria-label={t("staffPeople")}>
      <h2 className="label staff-heading">{t("staffPeople")}</h2>
      {rows.length === 0 ? <EmptyState icon={Users} title={t("staffEmpty")} hint={t("staffEmptyHint")} /> : null}
      {rows.map((row, i) => {
        const free = (members ?? []).filter((m) => m.user_id === row.user_id || !rows.some((o) => o.user_id === m.user_id));
        return (
          <fieldset key={row.id} className="form-section staff-row" data-staff-row={i}>
            <div className="staff-row-fields">
              <Field label={t("staffName")} value={row.name} onChange={(name) => change(i, { name })} />
              <Field label={t("staffCommission")} inputMode="decimal" value={row.commission} onChange={(commission) => change(i, { commission })} />
              <button type="button" className="btn btn-secondary btn-small staff-remove" aria-label={t("remove")} title={t("remove")} onClick={() => setRows((r) => r.filter((_, j) => j !== i))}>
                <Trash2 aria-hidden="true" />
              </button>
            </div>
            {members ? (
              <ChoiceGroup
                label={t("staffAccount")}
                options={[{ value: "", label: t("staffAccountNone") }, ...free.map((m) => ({ value: m.user_id, label: memberLabel(m) }))]}
                value={row.user_id ?? ""}
                onChange={(v) => change(i, { user_id: v || null })}
              />
            ) : !account ? (
              row.user_id ? <p className="hint">{t("staffLinkedOffline")}</p> : <p className="hint">{t("staffLinkNoAccount")}</p>
            ) : (
              <p className="hint">{t(row.user_id ? "staffLinkedOffline" : "staffLinkOffline")}</p>
            )}
          </fieldset>
        );
      })}
      {rows.length ? <p className="hint">{t("staffCommissionHint")}</p> : null}
      <div className="sheet-actions">
        <Button kind="secondary" onClick={() => setRows((r) => [...r, { id: newId(), name: "", commission: "0", user_id: null }])}>
          {t("staffAdd")}
        </Button>
        <Button onClick={() => void save()} disabled={saving}>
          {t("save")}
        </Button>
      </div>
    </section>
  );
}
