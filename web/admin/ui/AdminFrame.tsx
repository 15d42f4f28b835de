// The admin console around its pages: old view copies cleared on opening, then sign-in, a new
// password, the access check, and the navigation (a side column on wide screens, a menu on
// narrow ones).
import { useEffect, useState, type ReactNode } from "react";
import { Menu, X } from "lucide-react";
import { NavLink, useLocation } from "react-router";
import { purgeViewDbs } from "../../data/view-copy";
import { adminApi, adminErrorText } from "../api";
import { MeContext, roleLabels } from "../me";
import { forgetAdminQueries, useAdminQuery } from "../query";
import { adminSignOut, setAdminRecovery, useAdminRecovery, useAdminUser } from "../session";
import { AccessErrorCard, NoAccessCard, PasswordCard, SignInCard } from "./cards";
import { Loading } from "./blocks";
import "../admin.css";

export const adminNav: { group: string; entries: { label: string; to: string }[] }[] = [
  {
    group: "Platform",
    entries: [
      { label: "Overview", to: "/admin" },
      { label: "Analytics", to: "/admin/analytics" },
      { label: "Projections", to: "/admin/projections" },
      { label: "App usage", to: "/admin/usage" },
      { label: "Website and sources", to: "/admin/sources" },
      { label: "Auto blog", to: "/admin/blog" },
      { label: "Crash reports", to: "/admin/crashes" },
    ],
  },
  { group: "Customers", entries: [{ label: "Businesses", to: "/admin/businesses" }, { label: "Users", to: "/admin/users" }, { label: "Sales team", to: "/admin/reps" }] },
  { group: "Money", entries: [{ label: "Referrals", to: "/admin/referrals" }] },
  {
    group: "Product",
    entries: [
      { label: "Features", to: "/admin/features" },
      { label: "AI tools and cost", to: "/admin/ai" },
      { label: "Updates", to: "/admin/updates" },
      { label: "App versions", to: "/admin/app-versions" },
    ],
  },
  { group: "Control", entries: [{ label: "Admin team", to: "/admin/team" }, { label: "Activity log", to: "/admin/activity" }, { label: "Settings", to: "/admin/settings" }] },
];

export function signOutOfConsole(): void {
  void adminSignOut(() => purgeViewDbs({ all: true })).then(forgetAdminQueries);
}

export function AdminFrame({ children }: { children: ReactNode }) {
  useEffect(() => void purgeViewDbs(), []);
  const user = useAdminUser();
  const recovery = useAdminRecovery();
  if (user === undefined) return <Loading />;
  if (user === null) return <SignInCard />;
  if (recovery) return <PasswordCard email={user.email} />;
  return (
    <Access userId={user.id} email={user.email}>
      {children}
    </Access>
  );
}

function Access({ userId, email, children }: { userId: string; email: string; children: ReactNode }) {
  // One retry before the error box: the first call after sign-in can meet a cold backend.
  const me = useAdminQuery(["whoami", userId], () => adminApi.whoami().catch(() => adminApi.whoami()));
  if (me.loading && me.data === undefined) return <Loading />;
  if (me.error) return <AccessErrorCard message={adminErrorText(me.error)} onRetry={me.refetch} onSignOut={signOutOfConsole} />;
  if (!me.data) return <NoAccessCard email={email} onCheck={me.refetch} onSignOut={signOutOfConsole} />;
  return (
    <MeContext.Provider value={me.data}>
      <Console email={me.data.email || email} role={roleLabels[me.data.role]}>
        {children}
      </Console>
    </MeContext.Provider>
  );
}

function Console({ email, role, children }: { email: string; role: string; children: ReactNode }) {
  const [open, setOpen] = useState(false);
  const { pathname } = useLocation();
  useEffect(() => setOpen(false), [pathname]);
  return (
    <div className={`admin-frame${open ? " admin-menu-open" : ""}`}>
      <header className="admin-topbar">
        <span className="admin-logo">Tellimoro Admin</span>
        <button type="button" className="admin-menu-button" aria-expanded={open} onClick={() => setOpen(!open)}>
          {open ? <X aria-hidden="true" /> : <Menu aria-hidden="true" />}
          <span>{open ? "Close menu" : "Open menu"}</span>
        </button>
      </header>
      <aside className="admin-side">
        <span className="admin-logo admin-side-logo">Tellimoro Admin</span>
        <nav aria-label="Admin">
          {adminNav.map((g) => (
            <div key={g.group} className="admin-nav-group">
              <p className="admin-nav-title">{g.group}</p>
              {g.entries.map((e) => (
                // Closing on the click too: choosing the page already open changes no path.
                <NavLink
                  key={e.to}
                  to={e.to}
                  end={e.to === "/admin"}
                  className={({ isActive }) => `admin-nav-link${isActive ? " active" : ""}`}
                  onClick={() => setOpen(false)}
                >
                  {e.label}
                </NavLink>
              ))}
            </div>
          ))}
        </nav>
        <div className="admin-user">
          <strong>{email}</strong>
          <span className="hint">{role}</span>
          <button type="button" className="admin-link" onClick={() => setAdminRecovery(true)}>
            Change password
          </button>
          <button type="button" className="admin-link" onClick={signOutOfConsole}>
            Sign out
          </button>
        </div>
      </aside>
      <main className="admin-main">{children}</main>
    </div>
  );
}
