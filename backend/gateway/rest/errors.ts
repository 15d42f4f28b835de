// Database errors as PostgREST answers them: the SQLSTATE picks the HTTP status.
import { HttpError } from "../http";
import type { DbRole } from "../caller";

interface PgError {
  code?: string;
  message?: string;
  detail?: string;
  hint?: string;
}

export function statusFor(code: string, role: DbRole): number {
  if (code === "42501") return role === "anon" ? 401 : 403;
  if (code === "23505" || code === "23503") return 409;
  if (code === "25006") return 405;
  if (code === "42883") return 404;
  if (code === "40001" || code === "40P01") return 409;
  if (code === "57014") return 504;
  if (code === "P0001") return 400;
  if (code.startsWith("08") || code.startsWith("53") || code === "57P01") return 503;
  if (/^(22|23|2F|42|P0|21|0L|0P|28|39)/.test(code)) return 400;
  return 500;
}

export function fromPgError(e: unknown, role: DbRole): HttpError {
  const err = e as PgError;
  // Anything without a SQLSTATE (a refused or dropped connection) means the database is away.
  if (!err || typeof err.code !== "string" || !/^[0-9A-Z]{5}$/.test(err.code)) {
    return new HttpError(503, { code: "PGRST000", message: "The database could not be reached", details: null, hint: null });
  }
  return new HttpError(statusFor(err.code, role), {
    code: err.code,
    message: err.message ?? "",
    details: err.detail ?? null,
    hint: err.hint ?? null,
  });
}
