// @vitest-environment happy-dom
// The receipt link on the sale page: copied on request and put under the WhatsApp message, only
// with a signed-in account and digital receipts on.
import { afterEach, describe, expect, it, vi } from "vitest";

const account = vi.hoisted(() => ({ current: null as { user_id: string; email: string } | null }));
vi.mock("../../data/account/session", () => ({ useAccount: () => account.current }));
vi.mock("../../printing/digital-receipts", () => ({ receiptLink: (token: string) => `https://tellimoro.test/r/${token}` }));
const paid = vi.hoisted(() => vi.fn((_sale: string, _entry: { amount: number }) => Promise.resolve()));
vi.mock("../../lib/selling", async (real) => ({ ...(await real<object>()), recordSalePayment: paid }));

import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { SaleActions } from "./SaleActions";

afterEach(() => {
  cleanup();
  account.current = null;
});

const sale = { id: "s1", kind: "sale", status: "open", number: "INV-AA0001", customer_id: null, receipt_token: "tok12345678901234567", items: [], total: 100 };
const data = { business: { name: "Duka", phone: "" }, sale, lines: [], payments: [], returns: [] };

function draw(outstanding = 0) {
  render(
    <MemoryRouter>
      <SaleActions sale={sale as never} data={data as never} state={{ outstanding } as never} owner phone="0712000000" send={false} onReturn={() => {}} onCancel={() => {}} />
    </MemoryRouter>,
  );
}

describe("receipt link", () => {
  it("is offered to a signed-in account, copied on request and added to the WhatsApp message", async () => {
    account.current = { user_id: "u1", email: "amani@example.co.ke" };
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    draw();
    fireEvent.click(screen.getByRole("button", { name: "Copy receipt link" }));
    await waitFor(() => expect(writeText).toHaveBeenCalledWith("https://tellimoro.test/r/tok12345678901234567"));
    const href = decodeURIComponent(screen.getByRole("link", { name: "Send on WhatsApp" }).getAttribute("href")!);
    expect(href).toContain("\n\nYour receipt: https://tellimoro.test/r/tok12345678901234567");
  });

  it("is neither offered nor sent without an account", () => {
    draw();
    expect(screen.queryByRole("button", { name: "Copy receipt link" })).toBeNull();
    expect(decodeURIComponent(screen.getByRole("link", { name: "Send on WhatsApp" }).getAttribute("href")!)).not.toContain("/r/");
  });
});

describe("a walk-in sale's later payment", () => {
  it("takes no more than is owed and says what is change", async () => {
    draw(600);
    fireEvent.click(screen.getByRole("button", { name: "Receive payment" }));
    fireEvent.change(await screen.findByLabelText(/Amount/), { target: { value: "1,000" } });
    await screen.findByText("Only KES 600 is owed. Give KES 400 back as change.");
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(paid).toHaveBeenCalledWith("s1", expect.objectContaining({ amount: 600, method: "cash" })));
  });
});
