// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { DataTable, PLACEHOLDER_ROWS, type Column } from "./DataTable";
import { sortRows } from "./sort";

interface Row {
  id: string;
  name: string;
  total: number;
  note: string | null;
}

const columns: Column<Row>[] = [
  { id: "name", header: "Name", sort: (r) => r.name, cell: (r) => r.name },
  { id: "note", header: "Note", roomy: true, sort: (r) => r.note, cell: (r) => r.note ?? "" },
  { id: "plain", header: "Plain", cell: () => "·" },
  { id: "total", header: "Total", align: "right", sort: (r) => r.total, cell: (r) => String(r.total) },
];

const few: Row[] = [
  { id: "a", name: "item 10", total: 5, note: "b" },
  { id: "b", name: "Item 9", total: 100, note: null },
  { id: "c", name: "Élan", total: 20, note: "a" },
];

const many = (n: number): Row[] => Array.from({ length: n }, (_, i) => ({ id: `r${i}`, name: `Row ${i}`, total: i, note: null }));

function table(props: Partial<Parameters<typeof DataTable<Row>>[0]> = {}) {
  const onOpen = vi.fn();
  const view = (p: Partial<Parameters<typeof DataTable<Row>>[0]>) => (
    <MemoryRouter>
      <DataTable<Row> label="Things" columns={columns} rows={few} rowKey={(r) => r.id} onOpen={onOpen} empty={<p>Nothing here</p>} footer={<span>Footer</span>} {...props} {...p} />
    </MemoryRouter>
  );
  const result = render(view({}));
  return { onOpen, rerender: (p: Partial<Parameters<typeof DataTable<Row>>[0]>) => result.rerender(view(p)) };
}

const shownIds = () => [...document.querySelectorAll("tr[data-row-id]")].map((tr) => tr.getAttribute("data-row-id"));
const header = (name: string) => screen.getByRole("button", { name });

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe("DataTable sorting", () => {
  it("sorts a number column largest first, then smallest first, and text as people read it", () => {
    table();
    expect(shownIds()).toEqual(["a", "b", "c"]);
    fireEvent.click(header("Total"));
    expect(shownIds()).toEqual(["b", "c", "a"]);
    expect(screen.getByRole("columnheader", { name: "Total" }).getAttribute("aria-sort")).toBe("descending");
    fireEvent.click(header("Total"));
    expect(shownIds()).toEqual(["a", "c", "b"]);
    // Text: accents and case do not count, numbers inside names by value (9 before 10).
    fireEvent.click(header("Name"));
    expect(shownIds()).toEqual(["c", "b", "a"]);
    expect(screen.getByRole("columnheader", { name: "Total" }).getAttribute("aria-sort")).toBeNull();
    fireEvent.click(header("Name"));
    expect(shownIds()).toEqual(["a", "b", "c"]);
    // A column without a sort key is a plain header.
    expect(screen.queryByRole("button", { name: "Plain" })).toBeNull();
  });

  it("keeps rows without a value last in both directions and equal values in their order", () => {
    const rows = [
      { k: null, i: 0 },
      { k: 2, i: 1 },
      { k: 1, i: 2 },
      { k: 2, i: 3 },
      { k: undefined, i: 4 },
    ];
    expect(sortRows(rows, (r) => r.k, "asc").map((r) => r.i)).toEqual([2, 1, 3, 0, 4]);
    expect(sortRows(rows, (r) => r.k, "desc").map((r) => r.i)).toEqual([1, 3, 2, 0, 4]);
    expect(sortRows(["b", "A", "a10", "a9"], (r) => r, "asc")).toEqual(["A", "a9", "a10", "b"]);
  });
});

describe("DataTable rows", () => {
  it("shows 40 rows, more on the button or as it nears the screen, and starts again when the key or sort changes", () => {
    let seen: { cb: IntersectionObserverCallback; margin?: string } | null = null;
    vi.stubGlobal(
      "IntersectionObserver",
      class {
        constructor(cb: IntersectionObserverCallback, opts?: IntersectionObserverInit) {
          seen = { cb, margin: opts?.rootMargin };
        }
        observe() {}
        disconnect() {}
      },
    );
    const { rerender } = table({ rows: many(95), resetKey: "x" });
    expect(shownIds()).toHaveLength(40);
    fireEvent.click(screen.getByRole("button", { name: "Show more" }));
    expect(shownIds()).toHaveLength(80);
    expect(seen!.margin).toBe("800px");
    act(() => seen!.cb([{ isIntersecting: true } as IntersectionObserverEntry], {} as IntersectionObserver));
    expect(shownIds()).toHaveLength(95);
    expect(screen.queryByRole("button", { name: "Show more" })).toBeNull();
    rerender({ rows: many(95), resetKey: "y" });
    expect(shownIds()).toHaveLength(40);
    fireEvent.click(screen.getByRole("button", { name: "Show more" }));
    fireEvent.click(header("Total"));
    expect(shownIds()).toHaveLength(40);
    expect(shownIds()[0]).toBe("r94");
  });

  it("opens a row by click, Enter or Space and moves the focus with the arrow keys, Home and End", () => {
    const { onOpen } = table();
    const rows = () => [...document.querySelectorAll<HTMLElement>("tr[data-row-id]")];
    rows()[0].focus();
    fireEvent.keyDown(rows()[0], { key: "ArrowDown" });
    expect(document.activeElement).toBe(rows()[1]);
    fireEvent.keyDown(rows()[1], { key: "End" });
    expect(document.activeElement).toBe(rows()[2]);
    fireEvent.keyDown(rows()[2], { key: "ArrowDown" });
    expect(document.activeElement).toBe(rows()[2]);
    fireEvent.keyDown(rows()[2], { key: "Home" });
    expect(document.activeElement).toBe(rows()[0]);
    fireEvent.keyDown(rows()[0], { key: "ArrowUp" });
    expect(document.activeElement).toBe(rows()[0]);
    fireEvent.keyDown(rows()[0], { key: "Enter" });
    fireEvent.keyDown(rows()[1], { key: " " });
    fireEvent.click(rows()[2]);
    expect(onOpen.mock.calls.map((c) => c[0].id)).toEqual(["a", "b", "c"]);
  });

  it("marks the open row and hides the roomy columns while a record is open", () => {
    const { rerender } = table();
    expect(screen.getByRole("columnheader", { name: "Note" })).toBeTruthy();
    rerender({ openId: "b" });
    expect(screen.queryByRole("columnheader", { name: "Note" })).toBeNull();
    const open = document.querySelector("tr[data-row-id=b]")!;
    expect(open.getAttribute("aria-current")).toBe("true");
    expect(open.className).toContain("dt-open");
    expect(document.querySelectorAll("tr[aria-current]")).toHaveLength(1);
  });

  it("shows 8 placeholder rows while loading, the empty content without rows, and the footer only with a row", () => {
    const { rerender } = table({ rows: undefined });
    expect(document.querySelectorAll(".dt-placeholder")).toHaveLength(PLACEHOLDER_ROWS);
    expect(PLACEHOLDER_ROWS).toBe(8);
    expect(screen.queryByText("Footer")).toBeNull();
    expect(screen.queryByText("Nothing here")).toBeNull();
    rerender({ rows: [] });
    expect(document.querySelectorAll(".dt-placeholder")).toHaveLength(0);
    expect(screen.getByText("Nothing here")).toBeTruthy();
    expect(screen.queryByText("Footer")).toBeNull();
    rerender({ rows: few.slice(0, 1) });
    expect(within(screen.getByRole("table")).queryByText("Nothing here")).toBeNull();
    expect(screen.getByText("Footer")).toBeTruthy();
  });
});
