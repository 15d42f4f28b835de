// The frame on narrow screens: the shop's header, the notices and the page, tabs at the bottom.
import type { ReactNode } from "react";
import { useOnline } from "../../data/live";
import { useT } from "../../lib/i18n/useT";
import { ShareReceiver } from "../gate-slots";
import { StatusPill } from "../kit";
import { NoticeBar } from "../notices";
import { PullToSync, SyncBadge } from "../sync";
import { ShopBadge } from "./ShopBadge";
import { TabBar } from "./TabBar";

export function BackupState() {
  const t = useT();
  const online = useOnline();
  return online ? <SyncBadge /> : <StatusPill tone="warn">{t("offline")}</StatusPill>;
}

export function PhoneFrame({ children }: { children: ReactNode }) {
  return (
    <div className="app-frame phone-frame">
      <ShareReceiver />
      <header className="phone-header no-print">
        <ShopBadge />
        <div className="phone-header-end">
          <BackupState />
        </div>
      </header>
      <PullToSync />
      <main className="phone-main">
        <NoticeBar />
        {children}
      </main>
      <TabBar />
    </div>
  );
}
