// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { MemoryRouter } from "react-router";
import { EmailTakenError } from "../../data/account/sign-in";

const calls = vi.hoisted(() => ({
  signUpWithEmail: vi.fn(),
  signInWithEmail: vi.fn(),
  sendPasswordReset: vi.fn(),
}));

vi.mock("../../data/account/sign-in", async (original) => ({ ...(await original<object>()), ...calls }));

import { AccountForm } from "./AccountForm";
import { SignInPill } from "./SignInPill";
import { HAD_ACCOUNT_KEY, initAuth } from "../../data/account";
import { resetAccountForTests } from "../../data/account/session";

function fill(email: string, password: string) {
  fireEvent.change(screen.getByLabelText("Email"), { target: { value: email } });
  fireEvent.change(screen.getByLabelText("Password"), { target: { value: password } });
}

async function submit(name: string) {
  await act(async () => {
    // The mode switch carries the same words; the form's own button comes last.
    fireEvent.click(screen.getAllByRole("button", { name }).at(-1)!);
  });
}

function setOnline(online: boolean) {
  Object.defineProperty(navigator, "onLine", { configurable: true, get: () => online });
}

beforeEach(() => {
  for (const f of Object.values(calls)) f.mockReset();
  setOnline(true);
  localStorage.clear();
  resetAccountForTests();
});

afterEach(cleanup);

describe("AccountForm", () => {
  it.each([
    ["wanjiru@duka", "long-enough-1", "Enter a valid email address"],
    ["wanjiru@duka.co.ke", "1234567", "The password needs at least 8 characters"],
  ])("refuses %j with password %j before calling the backend", async (email, password, message) => {
    render(<AccountForm />);
    fill(email, password);
    await submit("Create account");
    expect(screen.getByRole("alert").textContent).toBe(message);
    expect(calls.signUpWithEmail).not.toHaveBeenCalled();
  });

  it("turns a taken e-mail into the sign-in mode with its message, and clears it on switching", async () => {
    calls.signUpWithEmail.mockRejectedValue(new EmailTakenError());
    const signedIn = vi.fn();
    render(<AccountForm onSignedIn={signedIn} />);
    fill("wanjiru@duka.co.ke", "long-enough-1");
    await submit("Create account");
    expect(calls.signUpWithEmail).toHaveBeenCalledWith("wanjiru@duka.co.ke", "long-enough-1");
    expect(screen.getByRole("alert").textContent).toBe("This email already has a Tellimoro account.");
    expect(screen.getByRole("button", { name: "Forgot password" })).toBeTruthy();
    expect(screen.getByLabelText("Password").getAttribute("autocomplete")).toBe("current-password");
    expect(signedIn).not.toHaveBeenCalled();
    fireEvent.click(screen.getAllByRole("button", { name: "Create account" })[0]);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("asks to confirm the e-mail when the backend sent a link, then offers sign-in", async () => {
    calls.signUpWithEmail.mockResolvedValue("confirm-email");
    render(<AccountForm />);
    fill("wanjiru@duka.co.ke", "long-enough-1");
    await submit("Create account");
    expect(screen.getByRole("status").textContent).toBe(
      "We sent a link to wanjiru@duka.co.ke. Open it to confirm your email, then sign in here.",
    );
    expect(screen.getByRole("button", { name: "Forgot password" })).toBeTruthy();
  });

  it("signs in, shows the backend's own failure text, and sends a reset link", async () => {
    calls.signInWithEmail.mockRejectedValueOnce(new Error("Invalid login credentials")).mockResolvedValueOnce(undefined);
    const signedIn = vi.fn();
    render(<AccountForm initialMode="signin" initialEmail="wanjiru@duka.co.ke" onSignedIn={signedIn} />);
    fill("wanjiru@duka.co.ke", "long-enough-1");
    await submit("Sign in");
    expect(screen.getByRole("alert").textContent).toBe("Invalid login credentials");
    await submit("Sign in");
    expect(signedIn).toHaveBeenCalledTimes(1);
    await submit("Forgot password");
    expect(calls.sendPasswordReset).toHaveBeenCalledWith("wanjiru@duka.co.ke");
    expect(screen.getByRole("status").textContent).toBe("We sent a link to wanjiru@duka.co.ke to set a new password.");
  });

  it("offline, says it needs a network and keeps both buttons disabled", () => {
    setOnline(false);
    render(<AccountForm initialMode="signin" />);
    expect(screen.getByText("This step needs a network connection.")).toBeTruthy();
    expect((screen.getAllByRole("button", { name: "Sign in" }).at(-1) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole("button", { name: "Forgot password" }) as HTMLButtonElement).disabled).toBe(true);
  });
});

describe("SignInPill", () => {
  it("shows only on a device that has seen an account and has none signed in, once the session is restored", async () => {
    localStorage.setItem(HAD_ACCOUNT_KEY, "1");
    const first = render(
      <MemoryRouter>
        <SignInPill />
      </MemoryRouter>,
    );
    expect(screen.queryByRole("link")).toBeNull();
    first.unmount();
    localStorage.removeItem(HAD_ACCOUNT_KEY);
    await act(() => initAuth());
    const { unmount } = render(
      <MemoryRouter>
        <SignInPill />
      </MemoryRouter>,
    );
    expect(screen.queryByRole("link")).toBeNull();
    unmount();
    localStorage.setItem(HAD_ACCOUNT_KEY, "1");
    render(
      <MemoryRouter>
        <SignInPill />
      </MemoryRouter>,
    );
    const link = screen.getByRole("link", { name: "You were signed out. Sign in again to back up and see your team's sales." });
    expect(link.getAttribute("href")).toBe("/more/account");
    expect(link.textContent).toBe("Sign in");
  });
});
