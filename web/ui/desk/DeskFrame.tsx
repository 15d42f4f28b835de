// The frame on wide screens: the side menu, the top bar, and the page. For the three main lists
// the desk draws a table and opens the chosen record in a panel beside it.
import { useMemo, useState, type ReactNode } from "react";
import { useLocation, useNavigate } from "react-router";
import { useT } from "../../lib/i18n/useT";
import { useRouteFailed } from "../app-router";
import { ShareReceiver } from "../gate-slots";
import { NoticeBar } from "../notices";
import { HeaderFrameContext, type HeaderFrame } from "../page-header";
import { PullToSync } from "../sync";
import { focusSearchBox, useShortcut } from "../frame/shortcuts";
import { CommandSearch } from "./CommandSearch";
import { DeskSideMenu } from "./DeskSideMenu";
import { DeskTopBar } from "./DeskTopBar";
import { deskRecordRoute, isWideDeskPage, type DeskSection } from "./sections";
import { ShortcutsDialog } from "./ShortcutsDialog";
import { readNarrow, writeNarrow } from "./storage";
import { DeskCustomersTable, DeskSalesTable, DeskStockTable } from "./tables";
import "./desk.css";

const TABLES: Record<DeskSection, (props: { openId: string | null }) => ReactNode> = {
  sales: DeskSalesTable,
  customers: DeskCustomersTable,
  stock: DeskStockTable,
};

function useHeaderFrame(inRecordPanel: boolean): HeaderFrame {
  const [actionSlot, setActionSlot] = useState<HTMLElement | null>(null);
  return useMemo(() => ({ desk: true, inRecordPanel, actionSlot, setActionSlot }), [inRecordPanel, actionSlot]);
}

export default function DeskFrame({ children }: { children: ReactNode }) {
  const t = useT();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const [storedNarrow, setStoredNarrow] = useState(readNarrow);
  const [searchOpen, setSearchOpen] = useState(false);
  const [keysOpen, setKeysOpen] = useState(false);
  const tableFrame = useHeaderFrame(false);
  const recordFrame = useHeaderFrame(true);

  const atTill = pathname.replace(/\/+$/, "") === "/sales/new";
  const narrow = storedNarrow || atTill;
  // A page that failed shows its error page in the column, not the section's table.
  const failed = useRouteFailed();
  const section = failed ? null : deskRecordRoute(pathname);

  useShortcut("Alt+1", () => navigate("/app"));
  useShortcut("Alt+2", () => navigate("/sales"));
  useShortcut("Alt+3", () => navigate("/customers"));
  useShortcut("Alt+4", () => navigate("/stock"));
  useShortcut("Alt+5", () => navigate("/more"));
  useShortcut("Ctrl+K", () => setSearchOpen(true), { inSheets: true });
  useShortcut("/", () => {
    if (!focusSearchBox()) setSearchOpen(true);
  });
  useShortcut("?", () => setKeysOpen(true));
  useShortcut("F1", () => setKeysOpen(true));

  let body: ReactNode;
  if (section) {
    const Table = TABLES[section.section];
    const open = section.recordId;
    body = (
      <div className={`desk-section${open ? " with-record" : ""}`}>
        <main className="desk-main desk-table-main">
          <NoticeBar />
          <HeaderFrameContext.Provider value={tableFrame}>
            <Table openId={open} />
          </HeaderFrameContext.Provider>
        </main>
        {open && (
          <aside className="record-panel" aria-label={t("dkRecordPanel")}>
            <HeaderFrameContext.Provider value={recordFrame}>{children}</HeaderFrameContext.Provider>
          </aside>
        )}
      </div>
    );
  } else {
    const width = isWideDeskPage(pathname) ? " wide" : "";
    body = (
      <main className={`desk-main desk-page${width}${atTill ? " at-till" : ""}`}>
        <NoticeBar />
        <HeaderFrameContext.Provider value={tableFrame}>{children}</HeaderFrameContext.Provider>
      </main>
    );
  }

  return (
    <div className="app-frame desk-frame">
      <ShareReceiver />
      <DeskSideMenu
        narrow={narrow}
        canWiden={!atTill}
        onToggle={() => {
          writeNarrow(!storedNarrow);
          setStoredNarrow(!storedNarrow);
        }}
      />
      <div className="desk-column">
        <DeskTopBar onSearch={() => setSearchOpen(true)} onShortcuts={() => setKeysOpen(true)} />
        <PullToSync />
        {body}
      </div>
      <CommandSearch open={searchOpen} onOpenChange={setSearchOpen} />
      <ShortcutsDialog open={keysOpen} onOpenChange={setKeysOpen} />
    </div>
  );
}
