// @vitest-environment happy-dom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { MemoryRouter } from "react-router";
import { HAD_ACCOUNT_KEY } from "../../data/account";
import { resetAccountForTests } from "../../data/account/session";
import { createBusiness } from "../../data/business";
import { resetDataForTests } from "../../data/testing/reset";
import { BackupScreen } from "./BackupScreen";

beforeEach(async () => {
  localStorage.clear();
  resetAccountForTests();
  await resetDataForTests();
  await createBusiness({
    name: "Duka la Amina",
    phone: "",
    industry: "shop",
    language: "en",
    owner: { name: "Amina", whatsapp: "254712345678", email: "amina@example.com" },
    helperName: "Juma",
    country: "KE",
  });
});

afterEach(cleanup);

const draw = () =>
  render(
    <MemoryRouter>
      <BackupScreen />
    </MemoryRouter>,
  );

describe("BackupScreen without an account", () => {
  it("tells the owner of a shop a helper set up who creates the login, above the sign-up form with the owner's e-mail", async () => {
    draw();
    expect(
      (await screen.findByRole("note")).textContent,
    ).toBe("Juma set up this shop. When Amina is here, they create the login: their email and a password. After that the shop is theirs on any phone, and they can add Juma as a helper.");
    expect(screen.getByText(/^Choose a password for amina@example.com and your account is ready\./)).toBeTruthy();
    expect((screen.getByLabelText("Email") as HTMLInputElement).value).toBe("amina@example.com");
    expect(screen.getByLabelText("Password").getAttribute("autocomplete")).toBe("new-password");
  });

  it("asks a device that was signed out to sign in again, without the note", async () => {
    localStorage.setItem(HAD_ACCOUNT_KEY, "1");
    resetAccountForTests();
    draw();
    await screen.findByText("You were signed out. Sign in again to back up and see your team's sales.");
    expect(screen.queryByRole("note")).toBeNull();
    expect(screen.getByLabelText("Password").getAttribute("autocomplete")).toBe("current-password");
  });
});
