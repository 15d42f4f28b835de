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
