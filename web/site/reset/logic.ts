// The new-password link: `/reset#t=<token>`, made by the admin console and read by the page.
export function readResetToken(fragment: string): string {
  const t = new URLSearchParams(fragment.replace(/^#/, "")).get("t") ?? "";
  return /^[A-Za-z0-9_-]{20,200}$/.test(t) ? t : "";
}

export function resetUrl(origin: string, token: string): string {
  return `${origin}/reset#t=${encodeURIComponent(token)}`;
}

export type ResetLanguage = "en" | "sw";

export const resetTexts = {
  en: {
    title: "Choose a new password",
    intro: "Type a new password for your Tellimoro account.",
    password: "New password",
    again: "New password again",
    hint: "At least 8 characters.",
    save: "Save password",
    tooShort: "The password must be at least 8 characters.",
    mismatch: "The two passwords are not the same.",
    expired: "This link has expired or has already been used. Ask for a new one.",
    incomplete: "This link is not complete. Open it again from the message you were sent.",
    offline: "No network connection. Check the internet and try again.",
    doneTitle: "Password changed",
    doneBody: "Open the app and sign in with your new password.",
    openApp: "Open the app",
    other: "Kiswahili",
  },
  sw: {
    title: "Chagua nenosiri jipya",
    intro: "Andika nenosiri jipya la akaunti yako ya Tellimoro.",
    password: "Nenosiri jipya",
    again: "Rudia nenosiri jipya",
    hint: "Angalau herufi 8.",
    save: "Hifadhi nenosiri",
    tooShort: "Nenosiri lazima liwe na angalau herufi 8.",
    mismatch: "Manenosiri hayo mawili hayafanani.",
    expired: "Kiungo hiki kimeisha muda au kimeshatumika. Omba kipya.",
    incomplete: "Kiungo hiki hakijakamilika. Kifungue tena kutoka kwenye ujumbe uliotumiwa.",
    offline: "Hakuna mtandao. Unganisha mtandao kisha ujaribu tena.",
    doneTitle: "Nenosiri limebadilishwa",
    doneBody: "Fungua programu kisha uingie kwa nenosiri lako jipya.",
    openApp: "Fungua programu",
    other: "English",
  },
} satisfies Record<ResetLanguage, Record<string, string>>;

export type ResetMessage = "tooShort" | "mismatch" | "expired" | "offline" | { backend: string };

/** What stops the passwords being sent, before any network is asked. */
export function passwordProblem(password: string, again: string): ResetMessage | null {
  if (password.length < 8) return "tooShort";
  if (password !== again) return "mismatch";
  return null;
}
