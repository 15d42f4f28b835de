// The local stand-in for an e-mail provider: server functions post a message here, with the
// secret key, and it lands in the outbox folder like the auth e-mails. Nothing else can post.
import crypto from "node:crypto";
import type http from "node:http";
import { header, HttpError, parseJsonBody, readBody, sendJson } from "./http";
import { writeMail } from "./auth/mail";

export const MAIL_PATH = "/mail/v1/send";

function sameText(a: string, b: string): boolean {
  const x = Buffer.from(a);
  const y = Buffer.from(b);
  return x.length === y.length && crypto.timingSafeEqual(x, y);
}

export async function handleMail(req: http.IncomingMessage, res: http.ServerResponse, secretKey: string, outboxDir: string): Promise<void> {
  const bearer = (header(req, "authorization") ?? "").replace(/^Bearer\s+/i, "");
  if (!bearer || !sameText(bearer, secretKey)) throw new HttpError(401, { message: "Invalid API key" });
  if (req.method !== "POST") throw new HttpError(405, { message: "Method not allowed" });
  const body = parseJsonBody(await readBody(req, 256 * 1024)) as Record<string, unknown> | null;
  const text = (v: unknown) => (typeof v === "string" ? v : "");
  if (!body || typeof body !== "object" || !/^[^\s@]+@[^\s@]+$/.test(text(body.to))) throw new HttpError(400, { message: "Bad message" });
  const file = writeMail(outboxDir, { to: text(body.to), subject: text(body.subject), kind: text(body.kind) || "message", text: text(body.text), link: text(body.link) });
  sendJson(res, 200, { id: file });
}
