// The account form's own checks, made before anything is sent to the backend.

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
export const MIN_PASSWORD = 8;

/** Non-blank characters, "@", non-blank characters, ".", non-blank characters. */
export function isValidEmail(email: string): boolean {
  return EMAIL.test(email.trim());
}

export function isLongEnoughPassword(password: string): boolean {
  return password.length >= MIN_PASSWORD;
}

const ALREADY_REGISTERED = /already (been )?registered/i;

/**
 * A sign-up refused because the e-mail has an account already. A hosted project may answer such
 * a sign-up as a user without a session instead; this is the answer as an error.
 */
export function isAlreadyRegistered(error: { message?: string; code?: string } | null | undefined): boolean {
  if (!error) return false;
  return error.code === "email_exists" || error.code === "user_already_exists" || ALREADY_REGISTERED.test(error.message ?? "");
}
