// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const calls = vi.hoisted(() => ({
  signUp: vi.fn(),
  signInWithEmail: vi.fn(),
  linkMembership: vi.fn(),
  ensureSession: vi.fn(),
  acceptInvite: vi.fn(),
  requestSync: vi.fn(),
}));
vi.mock("../../data/account/sign-in", async (original) => ({ ...(await original<object>()), signUp: calls.signUp, signInWithEmail: calls.signInWithEmail }));
vi.mock("../../data/account/session", async (original) => ({ ...(await original<object>()), ensureSession: calls.ensureSession }));
vi.mock("../../data/account/membership", async (original) => ({
  ...(await original<object>()),
  acceptInvite: calls.acceptInvite,
  linkMembership: calls.linkMembership,
}));
vi.mock("../../data/scheduler", async (original) => ({ ...(await original<object>()), requestSync: calls.requestSync }));

import { EmailTakenError } from "../../data/account/sign-in";
import { resetAccountForTests } from "../../data/account/session";
import { createBusiness, currentBusiness, type Business } from "../../data/business";
import { getMeta, setMeta } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import { resetDataForTests } from "../../data/testing/reset";
import { resetCountryForTests, setCountry } from "../../lib/region/current";
import { OwnerContactOverlay, OwnerContactScreen } from "./OwnerContactScreen";
import { SetupScreen } from "./SetupScreen";

function setOnline(online: boolean) {
  Object.defineProperty(navigator, "onLine", { configurable: true, get: () => online });
}

const click = async (name: string | RegExp) => {
  await act(async () => {
    fireEvent.click(screen.getAllByRole("button", { name }).at(-1)!);
  });
};
const type = (label: string | RegExp, value: string) => fireEvent.change(screen.getByLabelText(label), { target: { value } });
const pickRadio = async (name: RegExp) => {
  await act(async () => {
    fireEvent.click(screen.getByRole("radio", { name }));
  });
};

beforeEach(async () => {
  for (const f of Object.values(calls)) f.mockReset();
  calls.requestSync.mockResolvedValue(undefined);
  setOnline(false);
  localStorage.clear();
  resetAccountForTests();
  resetCountryForTests();
  setCountry("KE");
  await resetDataForTests();
  resetLiveQueriesForTests();
});
afterEach(cleanup);

async function ownerDetails(opts: { helper?: boolean } = {}) {
  render(<SetupScreen />);
  await click("Set up a shop");
  if (opts.helper) {
    await click(/I work in the shop/);
    await click(/Set it up for the owner/);
  } else {
    await click(/I own the shop/);
  }
  await pickRadio(/Shop/);
}

describe("first-run set-up", () => {
  it("an owner without an e-mail sets up the shop on the phone; missing fields stop the submit first", async () => {
    await ownerDetails();
    await click("Start");
    expect(screen.getAllByRole("alert").map((a) => a.textContent)).toEqual(["Enter your business name", "Enter your name", "Enter a WhatsApp number, for example 0712 345 678"]);
    expect(await currentBusiness()).toBeUndefined();

    type("Business name", " Duka la Mama ");
    type("Your name", "Mama Wanjiru");
    type("WhatsApp number", "0712 345 678");
    await click("Start");
    await waitFor(async () => expect(await getMeta("role")).toBe("owner"));
    const b = (await currentBusiness())!;
    expect(b).toMatchObject({ name: "Duka la Mama", preset: "retail", phone: "0712 345 678", currency: "KES" });
    expect(b.settings).toEqual({ country: "KE", owner: { name: "Mama Wanjiru", whatsapp: "254712345678", email: "" } });
    expect(await getMeta("user_name")).toBe("Mama Wanjiru");
    expect(calls.signUp).not.toHaveBeenCalled();
    expect(calls.requestSync).toHaveBeenCalled();
  });

  it("an owner's e-mail online asks for a password; a taken e-mail writes nothing and signs in with it", async () => {
    setOnline(true);
    calls.signUp.mockRejectedValue(new EmailTakenError());
    await ownerDetails();
    type("Business name", "Duka");
    type("Your name", "Mama");
    type("WhatsApp number", "0712345678");
    type(/^Email/, "mama@duka.co.ke");
    type("Choose a password", "short");
    await click("Start");
    expect(screen.getByLabelText("Choose a password").getAttribute("aria-invalid")).toBe("true");
    expect(calls.signUp).not.toHaveBeenCalled();

    type("Choose a password", "long-enough-1");
    await click("Start");
    expect(calls.signUp).toHaveBeenCalledWith("mama@duka.co.ke", "long-enough-1");
    expect(screen.getByText("This email already has a Tellimoro account.")).toBeTruthy();
    expect(await currentBusiness()).toBeUndefined();
    await click("Sign in instead");
    expect((screen.getByLabelText("Email") as HTMLInputElement).value).toBe("mama@duka.co.ke");
  });

  it("a helper sets the shop up for the owner: the role stays owner, the helper is named", async () => {
    await ownerDetails({ helper: true });
    type("Business name", "Duka la Baraka");
    type("Your name", "Juma");
    type("Owner's name", "Baraka");
    type("Owner's WhatsApp number", "0722000111");
    type(/^Owner's email/, "baraka@duka.co.ke");
    expect(screen.queryByLabelText("Choose a password")).toBeNull();
    await click("Start");
    await waitFor(async () => expect(await getMeta("user_name")).toBe("Juma"));
    const b = (await currentBusiness())!;
    expect(await getMeta("role")).toBe("owner");
    expect(b.settings.owner).toEqual({ name: "Baraka", whatsapp: "254722000111", email: "baraka@duka.co.ke" });
    expect(b.settings.set_up_by).toMatchObject({ role: "helper", name: "Juma" });
  });

  it("an implausible set-up code blocks even offline; a good one waits on the device", async () => {
    await ownerDetails();
    type("Business name", "Duka");
    type("Your name", "Mama");
    type("WhatsApp number", "0712345678");
    type(/^Set-up code/, "ab");
    await click("Start");
    expect(screen.getByText("A code is 4 to 12 letters and numbers. Check it or leave it empty.")).toBeTruthy();
    type(/^Set-up code/, "zawadi-1");
    await click("Start");
    await waitFor(async () => expect(await currentBusiness()).toBeDefined());
    expect(localStorage.getItem("tellimoro.pending-referral")).toBe("ZAWADI1");
  });

  it.each([
    ["an empty field", null, "", "Enter the invite code and your name"],
    ["offline", null, "Juma", "Joining a shop needs the internet. Connect and try again."],
    ["no session", false, "Juma", "Could not join just now. Check the internet and try again."],
    ["a wrong code", "invalid_code", "Juma", "That code is wrong, already used, or expired. Ask the owner for a new one."],
    ["already a member", "already_member", "Juma", "You are already in this shop. Sign in with your account instead."],
    ["any other failure", "boom", "Juma", "Could not join just now. Check the internet and try again."],
  ] as const)("a helper joining: %s", async (what, failure, name, shown) => {
    setOnline(what !== "offline");
    calls.ensureSession.mockResolvedValue(failure !== false);
    if (typeof failure === "string") calls.acceptInvite.mockRejectedValue(new Error(failure));
    render(<SetupScreen />);
    await click("Set up a shop");
    await click(/I work in the shop/);
    await click(/Join with an invite code/);
    type("Invite code", "abcd1234");
    expect((screen.getByLabelText("Invite code") as HTMLInputElement).value).toBe("ABCD1234");
    type("Your name", name);
    await click("Join the shop");
    expect(screen.getAllByRole("alert").map((a) => a.textContent?.replace("Sign in instead", ""))).toContain(shown);
  });

  it("a helper who joins waits for the records", async () => {
    setOnline(true);
    calls.ensureSession.mockResolvedValue(true);
    calls.acceptInvite.mockResolvedValue(undefined);
    render(<SetupScreen />);
    await click("Set up a shop");
    await click(/I work in the shop/);
    await click(/Join with an invite code/);
    type("Invite code", "ABCD1234");
    type("Your name", " Juma ");
    await click("Join the shop");
    expect(calls.acceptInvite).toHaveBeenCalledWith("ABCD1234", "Juma");
    expect(screen.getByText("Getting your records…")).toBeTruthy();
    expect(calls.requestSync).toHaveBeenCalled();
  });
});

describe("signing in on the first run", () => {
  async function signIn() {
    setOnline(true);
    calls.signInWithEmail.mockResolvedValue(undefined);
    render(<SetupScreen />);
    await click("I already have an account");
    type("Email", "mama@duka.co.ke");
    type("Password", "long-enough-1");
    await act(async () => {
      fireEvent.submit(document.querySelector("form.account-form")!);
    });
  }

  it("an account with a shop waits for its records", async () => {
    calls.linkMembership.mockResolvedValue({ kind: "linked", role: "owner" });
    await signIn();
    expect(calls.signInWithEmail).toHaveBeenCalledWith("mama@duka.co.ke", "long-enough-1");
    await waitFor(() => expect(screen.getByText("Getting your records…")).toBeTruthy());
    expect(calls.requestSync).toHaveBeenCalled();
  });

  it("an account without a shop joins with a code, showing the backend's own words, or starts a shop", async () => {
    calls.linkMembership.mockResolvedValue({ kind: "needs-business" });
    calls.acceptInvite.mockRejectedValue(new Error("already_member"));
    await signIn();
    await waitFor(() => expect(screen.getByText(/Your account has no shop yet/)).toBeTruthy());
    type("Invite code", "ABCD1234");
    type("Your name", "Juma");
    await click("Join the shop");
    expect(screen.getByRole("alert").textContent).toBe("already_member");
    await click("Set up a shop");
    expect(screen.getByText("What kind of business is it?")).toBeTruthy();
  });
});

describe("owner contact screen", () => {
  it("starts from what the shop knows, checks the number and saves the contact and the missing phone", async () => {
    const b = await createBusiness({ name: "Duka", phone: "", industry: "retail", language: "en", owner: { name: "", whatsapp: "", email: "" }, country: "KE" });
    render(<OwnerContactScreen business={b as Business} userName="Mama" />);
    expect((screen.getByLabelText("Your name") as HTMLInputElement).value).toBe("Mama");
    type("WhatsApp number", "12");
    await click("Save and continue");
    expect(screen.getByText("Enter a WhatsApp number, for example 0712 345 678")).toBeTruthy();
    type("WhatsApp number", " 0712 345 678 ");
    await click("Save and continue");
    await waitFor(async () => expect((await currentBusiness())?.settings.owner?.whatsapp).toBe("254712345678"));
    const saved = (await currentBusiness())!;
    expect(saved.settings).toEqual({ country: "KE", owner: { name: "Mama", whatsapp: "254712345678", email: "" } });
    expect(saved.phone).toBe("0712 345 678");
  });
});

describe("owner contact overlay", () => {
  it("stands in front only for an owner whose shop lacks the contact, and leaves once it is saved", async () => {
    await createBusiness({ name: "Duka", phone: "0712345678", industry: "retail", language: "en", owner: { name: "Mama", whatsapp: "", email: "" }, country: "KE" });
    await setMeta("role", "helper");
    const { container } = render(<OwnerContactOverlay />);
    await act(async () => {
      await new Promise((r) => setTimeout(r, 50));
    });
    expect(container.textContent).toBe("");

    await act(async () => {
      await setMeta("role", "owner");
    });
    await waitFor(() => expect(screen.getByRole("dialog")).toBeTruthy());
    // The number comes from the business phone when the contact has none.
    expect((screen.getByLabelText("WhatsApp number") as HTMLInputElement).value).toBe("0712345678");
    await click("Save and continue");
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect((await currentBusiness())?.settings.owner).toEqual({ name: "Mama", whatsapp: "254712345678", email: "" });
  });
});
