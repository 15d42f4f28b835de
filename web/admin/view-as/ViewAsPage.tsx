// Opens the shop app as one of its users sees it, on a copy in this browser tab. Only a Super
// Admin may; the backend checks that again and writes each view to the activity log.
import { useCallback, useEffect, useState } from "react";
import { Link, useSearchParams } from "react-router";
import type { CopyAnswer } from "../../data/view-copy";
import { Button } from "../../ui/kit";
import { adminCan, useMe } from "../me";
import { EmptyBox, ErrorBox, PageFrame } from "../ui/blocks";
import { startViewAs } from "./start";

const DESCRIPTION = "Opens the app as this user sees it, on a copy of their business. Nothing you do in the copy changes their records, and each view is written to the activity log.";

export function ViewAsPage() {
  const me = useMe();
  const [params] = useSearchParams();
  const user = params.get("user") ?? "";
  const business = params.get("business") ?? "";
  if (!adminCan(me, "everything"))
    return (
      <PageFrame title="View as" description={DESCRIPTION}>
        <EmptyBox>Only a Super Admin can view the app as a user.</EmptyBox>
      </PageFrame>
    );
  if (!user)
    return (
      <PageFrame title="View as" description={DESCRIPTION}>
        <EmptyBox>
          Choose who to view from <Link to="/admin/users">Users</Link>.
        </EmptyBox>
      </PageFrame>
    );
  return <Copying user={user} business={business} />;
}

function openApp(): void {
  window.location.replace("/app");
}

function Copying({ user, business }: { user: string; business: string }) {
  const [state, setState] = useState<{ kind: "working" } | { kind: "failed"; error: unknown } | { kind: "truncated"; answer: CopyAnswer }>({ kind: "working" });
  const run = useCallback(() => {
    setState({ kind: "working" });
    startViewAs(user, business || null).then(
      (answer) => (answer.truncated ? setState({ kind: "truncated", answer }) : openApp()),
      (error) => setState({ kind: "failed", error }),
    );
  }, [user, business]);
  useEffect(run, [run]);
  return (
    <PageFrame title="View as" description={DESCRIPTION}>
      {state.kind === "working" ? (
        <p className="hint" role="status">
          Loading… Making a copy of their records…
        </p>
      ) : state.kind === "failed" ? (
        <ErrorBox error={state.error} onRetry={run} />
      ) : (
        <div className="card admin-box">
          <p>
            {state.answer.business.name || "This business"} has more records than fit in one copy, so the oldest part of at least one list is missing. Totals in the copy may be
            lower than what the owner sees.
          </p>
          <Button className="btn-small" onClick={openApp}>
            Open the copy anyway
          </Button>
        </div>
      )}
    </PageFrame>
  );
}
