// Who can open the console and with which role.
import { useState } from "react";
import { Button, Field } from "../../ui/kit";
import { adminApi, type AdminMe } from "../api";
import { formatDate } from "../format";
import { adminCan, roleLabels, useMe } from "../me";
import { useAdminQuery } from "../query";
import { ConfirmDialog } from "../ui/confirm";
import { adminAction, Badge, ErrorBox, Loading, PageFrame, Section } from "../ui/blocks";
import { emailValid } from "./rules";
import "./settings.css";

interface Admin {
  user_id: string;
  email: string;
  role: AdminMe["role"];
  created_at: string;
}

function RoleSelect({ value, onChange, label }: { value: AdminMe["role"]; onChange: (r: AdminMe["role"]) => void; label: string }) {
  return (
    <select className="admin-select" aria-label={label} value={value} onChange={(e) => onChange(e.target.value as AdminMe["role"])}>
      <option value="super_admin">{roleLabels.super_admin}</option>
      <option value="support">{roleLabels.support}</option>
    </select>
  );
}

export function TeamPage() {
  const me = useMe();
  const may = adminCan(me, "everything");
  const q = useAdminQuery(["admins"], () => adminApi.admins() as Promise<unknown> as Promise<Admin[]>);
  const [removing, setRemoving] = useState<Admin | null>(null);
  const [email, setEmail] = useState("");
  const [role, setRole] = useState<AdminMe["role"]>("support");
  return (
    <PageFrame title="Admin team" description="Who can open this console, and what each person may change.">
      <Section title="Admins">
        {q.error && !q.data ? (
          <ErrorBox error={q.error} onRetry={q.refetch} />
        ) : !q.data ? (
          <Loading />
        ) : (
          <ul className="admin-list">
            {q.data.map((a) => {
              const self = a.user_id === me.user_id;
              return (
                <li key={a.user_id} className="card admin-row">
                  <span className="admin-grow">
                    <strong>
                      {a.email}
                      {self ? " (you)" : ""}
                    </strong>
                    <span className="hint admin-line">Added {formatDate(a.created_at)}</span>
                  </span>
                  {self || !may ? (
                    <Badge>{roleLabels[a.role]}</Badge>
                  ) : (
                    <>
                      <RoleSelect label={`Role of ${a.email}`} value={a.role} onChange={(r) => void adminAction(() => adminApi.setAdmin(a.email, r), "Role changed")} />
                      <button type="button" className="admin-link" onClick={() => setRemoving(a)}>
                        Remove
                      </button>
                    </>
                  )}
                </li>
              );
            })}
          </ul>
        )}
      </Section>
      {may ? (
        <Section title="Add an admin">
          <div className="admin-form">
            <Field label="Email" type="email" value={email} onChange={setEmail} hint="They must already have an account. They can create one on the admin sign-in page." />
            <label className="field">
              <span>Role</span>
              <RoleSelect label="Role" value={role} onChange={setRole} />
            </label>
            <Button
              className="btn-small"
              disabled={!emailValid(email)}
              onClick={async () => {
                if (await adminAction(() => adminApi.setAdmin(email.trim(), role), "Admin added")) setEmail("");
              }}
            >
              Add admin
            </Button>
          </div>
        </Section>
      ) : null}
      <Section title="What each role can do">
        <dl className="admin-details">
          <dt>{roleLabels.super_admin}</dt>
          <dd>Can change everything, including features, suspensions and this team.</dd>
          <dt>{roleLabels.support}</dt>
          <dd>Sees everything. Can send updates and change features for one business.</dd>
        </dl>
      </Section>
      <ConfirmDialog
        open={removing !== null}
        onOpenChange={(o) => (o ? undefined : setRemoving(null))}
        title="Remove this admin?"
        body={removing ? `${removing.email} will no longer be able to open the console.` : null}
        confirmLabel="Remove"
        onConfirm={() => adminAction(() => adminApi.removeAdmin(removing!.user_id), "Admin removed")}
      />
    </PageFrame>
  );
}
