// Feature switches for every shop, read by the phones through their remote configuration.
import { useState } from "react";
import { Button, Dialog, Field, ToggleSwitch } from "../../ui/kit";
import { adminApi } from "../api";
import { adminCan, useMe } from "../me";
import { useAdminQuery } from "../query";
import { adminAction, Badge, EmptyBox, ErrorBox, Loading, PageFrame } from "../ui/blocks";
import { featureBadges, featureSavable } from "./rules";
import "./settings.css";

interface Flag {
  key: string;
  name: string;
  description: string;
  enabled: boolean;
}

export function FeaturesPage() {
  const me = useMe();
  const may = adminCan(me, "everything");
  const q = useAdminQuery(["features"], () => adminApi.features() as Promise<unknown> as Promise<Flag[]>);
  const [editing, setEditing] = useState<Flag | "new" | null>(null);
  return (
    <PageFrame
      title="Features"
      description="A phone picks up a change the next time it is online, within about 30 minutes. Phones that are offline keep their last setting. To change a feature for one business only, open that business."
      actions={
        may ? (
          <Button className="btn-small" onClick={() => setEditing("new")}>
            New switch
          </Button>
        ) : null
      }
    >
      {q.error && !q.data ? (
        <ErrorBox error={q.error} onRetry={q.refetch} />
      ) : !q.data ? (
        <Loading />
      ) : q.data.length === 0 ? (
        <EmptyBox>No feature switches.</EmptyBox>
      ) : (
        <ul className="admin-list">
          {q.data.map((f) => (
            <li key={f.key} className="card admin-row">
              <span className="admin-grow">
                <strong>{f.name}</strong>{" "}
                {featureBadges(f.key).map((b) => (
                  <Badge key={b} tone="warn">
                    {b}
                  </Badge>
                ))}
                {f.description ? <span className="hint admin-line">{f.description}</span> : null}
                <span className="hint admin-line">Code: {f.key}</span>
              </span>
              {may ? (
                <button type="button" className="admin-link" onClick={() => setEditing(f)}>
                  Edit
                </button>
              ) : null}
              <span className="admin-switch">
                <ToggleSwitch
                  checked={f.enabled}
                  label={f.name}
                  disabled={!may}
                  onChange={(on) => void adminAction(() => adminApi.saveFeature({ ...f, enabled: on }), `${f.name} switched ${on ? "on" : "off"}`)}
                />
                <span>{f.enabled ? "On" : "Off"}</span>
              </span>
            </li>
          ))}
        </ul>
      )}
      {editing ? <FeatureDialog flag={editing === "new" ? null : editing} onClose={() => setEditing(null)} /> : null}
    </PageFrame>
  );
}

function FeatureDialog({ flag, onClose }: { flag: Flag | null; onClose: () => void }) {
  const [key, setKey] = useState(flag?.key ?? "");
  const [name, setName] = useState(flag?.name ?? "");
  const [description, setDescription] = useState(flag?.description ?? "");
  const [busy, setBusy] = useState(false);
  const title = flag ? `Edit ${flag.name}` : "New switch";
  const save = async () => {
    setBusy(true);
    const done = await adminAction(() => adminApi.saveFeature({ key, name: name.trim(), description: description.trim(), enabled: flag?.enabled ?? true }), "Feature saved");
    setBusy(false);
    if (done) onClose();
  };
  return (
    <Dialog open onOpenChange={(o) => (!o && !busy ? onClose() : undefined)} title={title} className="admin-dialog">
      <h2>{title}</h2>
      {flag ? null : <p className="hint">A new switch does nothing until the app is built to check it. Agree the code with your developer first.</p>}
      {flag ? null : <Field label="Code" value={key} onChange={(v) => setKey(v.toLowerCase())} hint="Lowercase letters, numbers or underscores." />}
      <Field label="Name" value={name} onChange={setName} />
      <Field label="What it does" value={description} onChange={setDescription} />
      <div className="admin-actions">
        <Button kind="secondary" className="btn-small" disabled={busy} onClick={onClose}>
          Cancel
        </Button>
        <Button className="btn-small" disabled={busy || !featureSavable(key, name)} onClick={() => void save()}>
          Save
        </Button>
      </div>
    </Dialog>
  );
}
