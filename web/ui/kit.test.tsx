// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, renderHook, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { ChoiceGroup } from "./kit/controls";
import { Field } from "./kit/field";
import { showSavedMoment } from "./kit/saved-moment";
import { useWindowedRows } from "./kit/windowed";
import { NoticeList } from "./notices";
import { PageGateView } from "./page-gate";
import { useFoldAfterScroll } from "./page-header";
import type { Announcement, NoticeConfig } from "./remote-config-source";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  document.body.innerHTML = "";
});

const announcement = (over: Partial<Announcement>): Announcement => ({
  id: "a1",
  title_en: "New prices",
  title_sw: "",
  body_en: "Line one\nLine two",
  body_sw: "",
  link_url: "",
  tone: "info",
  ...over,
});
const config = (over: Partial<NoticeConfig>): NoticeConfig => ({ suspended: false, suspended_reason: "", support: null, announcements: [], ...over });

describe("notices", () => {
  it("shows nothing until loaded, and nothing when there is nothing to say", () => {
    const { container, rerender } = render(<NoticeList config={undefined} dismissed={[]} language="en" onDismiss={() => {}} />);
    expect(container.innerHTML).toBe("");
    rerender(<NoticeList config={config({ announcements: [announcement({})] })} dismissed={["a1"]} language="en" onDismiss={() => {}} />);
    expect(container.innerHTML).toBe("");
  });

  it("puts a suspended business first, with its reason, and the WhatsApp button only with a support number", () => {
    const { rerender } = render(
      <NoticeList config={config({ suspended: true, suspended_reason: "Unpaid", announcements: [announcement({})] })} dismissed={[]} language="en" onDismiss={() => {}} />,
    );
    const alerts = screen.getAllByRole("alert");
    expect(alerts[0].textContent).toContain("Account suspended");
    expect(alerts[0].textContent).toContain("Unpaid");
    expect(screen.queryByText("Contact support on WhatsApp")).toBeNull();
    rerender(<NoticeList config={config({ suspended: true, support: { whatsapp: "+254712345678", phone: "" } })} dismissed={[]} language="en" onDismiss={() => {}} />);
    expect(screen.getByText("Contact support on WhatsApp").getAttribute("href")).toBe("https://wa.me/254712345678");
  });

  it("shows remote texts as text, Swahili where given, and links only over https", () => {
    const list = [
      announcement({ id: "a", title_sw: "Bei mpya", body_en: "<b>bold</b>", link_url: "http://example.com" }),
      announcement({ id: "b", tone: "critical", title_en: "Outage", link_url: "HTTPS://status.example.com" }),
    ];
    render(<NoticeList config={config({ announcements: list })} dismissed={[]} language="sw" onDismiss={() => {}} />);
    expect(screen.getByText("Bei mpya")).toBeTruthy();
    expect(screen.getByText("<b>bold</b>")).toBeTruthy();
    expect(document.querySelector("b")).toBeNull();
    const links = screen.getAllByRole("link").map((a) => a.getAttribute("href"));
    expect(links).toEqual(["HTTPS://status.example.com"]);
    expect(screen.getByRole("status").textContent).toContain("Bei mpya");
    expect(screen.getByRole("alert").textContent).toContain("Outage");
  });

  it("reports the closed announcement", () => {
    const onDismiss = vi.fn();
    render(<NoticeList config={config({ announcements: [announcement({ id: "x9" })] })} dismissed={[]} language="en" onDismiss={onDismiss} />);
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(onDismiss).toHaveBeenCalledWith("x9");
  });
});

describe("page gate", () => {
  const view = (gate: "loading" | "owner-only" | "off" | "open") =>
    render(
      <MemoryRouter>
        <PageGateView gate={gate} title="Reports" back="/more" />
      </MemoryRouter>,
    );

  it("shows the header and why the page is shut, the header alone while loading, nothing when open", () => {
    view("owner-only");
    expect(screen.getByRole("heading").textContent).toBe("Reports");
    expect(screen.getByText("Only the owner can see this.")).toBeTruthy();
    expect(document.querySelector("[data-back-arrow]")?.getAttribute("href")).toBe("/more");
    cleanup();
    view("off");
    expect(screen.getByText("This part of the app is switched off.")).toBeTruthy();
    cleanup();
    view("loading");
    expect(screen.getByRole("heading").textContent).toBe("Reports");
    expect(document.querySelector(".empty-state")).toBeNull();
    cleanup();
    const { container } = view("open");
    expect(container.innerHTML).toBe("");
  });
});

describe("kit", () => {
  it("windows 95 rows by 40 and starts again when the key changes", () => {
    const rows = Array.from({ length: 95 }, (_, i) => i);
    const { result, rerender } = renderHook(({ key }) => useWindowedRows(rows, key), { initialProps: { key: "" } });
    expect(result.current.visible.length).toBe(40);
    act(() => result.current.showMore());
    expect(result.current.visible.length).toBe(80);
    act(() => result.current.showMore());
    expect(result.current.visible.length).toBe(95);
    expect(result.current.hasMore).toBe(false);
    rerender({ key: "mil" });
    expect(result.current.visible.length).toBe(40);
    const loading = renderHook(() => useWindowedRows(undefined, ""));
    expect(loading.result.current).toMatchObject({ visible: [], hasMore: false });
  });

  it("replaces a saved moment at once, puts texts in as text, and removes it after its time", () => {
    vi.useFakeTimers();
    showSavedMoment("Saved", "KSh 1,200");
    showSavedMoment("<i>Sale</i> saved", undefined, true);
    const shown = document.querySelectorAll(".saved-moment");
    expect(shown.length).toBe(1);
    expect(shown[0].getAttribute("role")).toBe("status");
    expect(shown[0].querySelector(".saved-title")!.textContent).toBe("<i>Sale</i> saved");
    expect(shown[0].querySelector("i")).toBeNull();
    vi.advanceTimersByTime(1_300);
    expect(document.querySelectorAll(".saved-moment").length).toBe(1);
    vi.advanceTimersByTime(600);
    expect(document.querySelectorAll(".saved-moment").length).toBe(0);
  });

  it("lays out three choices in a row and four in two columns, and reports the chosen one", () => {
    const onChange = vi.fn();
    const opts = (n: number) => ["a", "b", "c", "d"].slice(0, n).map((v) => ({ value: v, label: v.toUpperCase() }));
    const { container, rerender } = render(<ChoiceGroup label="Pick" options={opts(3)} value="a" onChange={onChange} />);
    expect(container.querySelector(".choice-row")).not.toBeNull();
    rerender(<ChoiceGroup label="Pick" options={opts(4)} value="a" onChange={onChange} />);
    expect(container.querySelector(".choice-grid")).not.toBeNull();
    fireEvent.click(screen.getByRole("radio", { name: "D" }));
    expect(onChange).toHaveBeenCalledWith("d");
    expect(screen.getByRole("radiogroup").getAttribute("aria-labelledby")).toBe(container.querySelector(".label")!.id);
  });

  it("marks a field with an error invalid and described by it, and shows or hides a password", () => {
    render(<Field label="PIN" type="password" value="1234" onChange={() => {}} optional error="Too short" />);
    const input = screen.getByLabelText("PIN (optional)") as HTMLInputElement;
    expect(input.getAttribute("aria-invalid")).toBe("true");
    expect(document.getElementById(input.getAttribute("aria-describedby")!)!.textContent).toBe("Too short");
    expect(input.autocomplete).toBe("off");
    const toggle = screen.getByRole("button", { name: "Show password" });
    fireEvent.click(toggle);
    expect(input.type).toBe("text");
    expect(screen.getByRole("button", { name: "Hide password" }).getAttribute("aria-pressed")).toBe("true");
  });

  it("puts optional inside a label's own brackets rather than after them", () => {
    render(
      <>
        <Field label="Credit limit (KES)" value="" onChange={() => {}} optional />
        <Field label="Notes" value="" onChange={() => {}} optional />
      </>,
    );
    expect([...document.querySelectorAll(".field label")].map((l) => l.textContent)).toEqual(["Credit limit (KES, optional)", "Notes (optional)"]);
  });

  it("folds the main action after 4 s without scrolling, or at once past 40 px", () => {
    vi.useFakeTimers();
    const idle = renderHook(() => useFoldAfterScroll());
    expect(idle.result.current).toBe(false);
    act(() => void vi.advanceTimersByTime(4_000));
    expect(idle.result.current).toBe(true);
    idle.unmount();
    const scrolled = renderHook(() => useFoldAfterScroll());
    act(() => {
      Object.defineProperty(window, "scrollY", { value: 41, configurable: true });
      window.dispatchEvent(new Event("scroll"));
    });
    expect(scrolled.result.current).toBe(true);
  });
});

describe("sheet", () => {
  it("closes on Escape and on Cancel, and a confirmation waits for its action", async () => {
    const { ConfirmSheet, isSheetOpen } = await import("./kit/sheet");
    const onOpenChange = vi.fn();
    let finish: () => void = () => {};
    const action = vi.fn(() => new Promise<void>((r) => (finish = r)));
    render(<ConfirmSheet open onOpenChange={onOpenChange} title="Delete sale?" body="It goes for good." confirmLabel="Delete" onConfirm={action} />);
    expect(isSheetOpen()).toBe(true);
    expect(screen.getByRole("dialog").getAttribute("aria-describedby")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    expect(action).toHaveBeenCalled();
    expect(onOpenChange).not.toHaveBeenCalled();
    await act(async () => finish());
    expect(onOpenChange).toHaveBeenCalledWith(false);
    onOpenChange.mockClear();
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(onOpenChange).toHaveBeenCalledWith(false);
    onOpenChange.mockClear();
    fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    expect(onOpenChange).toHaveBeenCalledWith(false);
    cleanup();
    expect(isSheetOpen()).toBe(false);
  });
});

describe("root head", () => {
  it("keeps only the current set's manifest, touch icon and home-screen title", async () => {
    const { syncHeadSet } = await import("./head");
    document.head.innerHTML =
      '<link rel="manifest" href="/manifest.webmanifest"><link rel="manifest" href="/old.webmanifest">' +
      '<link rel="apple-touch-icon" href="/icons/apple-touch-icon.png"><meta name="apple-mobile-web-app-title" content="Tellimoro">';
    syncHeadSet(true);
    const hrefs = (rel: string) => [...document.head.querySelectorAll(`link[rel="${rel}"]`)].map((l) => l.getAttribute("href"));
    expect(hrefs("manifest")).toEqual(["/admin.webmanifest"]);
    expect(hrefs("apple-touch-icon")).toEqual(["/icons/admin-apple-touch-icon.png"]);
    expect(document.head.querySelector('meta[name="apple-mobile-web-app-title"]')!.getAttribute("content")).toBe("TL Admin");
    syncHeadSet(false);
    expect(hrefs("manifest")).toEqual(["/manifest.webmanifest"]);
    expect(document.head.querySelectorAll('meta[name="apple-mobile-web-app-title"]').length).toBe(1);
  });
});
