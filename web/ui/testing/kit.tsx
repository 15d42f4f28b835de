// A page holding a sheet and a long searchable list on their own, for browser tests.
import { StrictMode, useState } from "react";
import { createRoot } from "react-dom/client";
import { MemoryRouter } from "react-router";
import { Button, SearchBox, Sheet, ShowMore, useWindowedRows } from "../kit";
import "../../styles/app.css";

const rows = Array.from({ length: 95 }, (_, i) => `Item ${i + 1}`);

function Harness() {
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const shown = rows.filter((r) => r.toLowerCase().includes(query.toLowerCase()));
  const windowed = useWindowedRows(shown, query);
  return (
    <main className="app-page">
      <Button onClick={() => setOpen(true)}>Open sheet</Button>
      <Sheet open={open} onOpenChange={setOpen} title="Sheet title">
        <p style={{ height: "12rem" }}>Sheet body</p>
      </Sheet>
      <SearchBox placeholder="Search items" value={query} onChange={setQuery} />
      <ul data-testid="rows">
        {windowed.visible.map((r) => (
          <li key={r} style={{ height: "60px" }}>
            {r}
          </li>
        ))}
      </ul>
      <ShowMore windowed={windowed} />
    </main>
  );
}

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <MemoryRouter>
      <Harness />
    </MemoryRouter>
  </StrictMode>,
);
