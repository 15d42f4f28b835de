// Outgoing e-mail, written as files to the outbox folder (one message a file), where tests
// and developers read it. Written to a temporary name and renamed, so a reader never sees
// half a message.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";

export interface Mail {
  to: string;
  subject: string;
  kind: string;
  text: string;
  link: string;
}

let seq = 0;

export function writeMail(outboxDir: string, mail: Mail): string {
  fs.mkdirSync(outboxDir, { recursive: true });
  const name = `${Date.now()}-${String(++seq).padStart(6, "0")}-${crypto.randomBytes(4).toString("hex")}-${mail.kind}.eml`;
  const clean = (s: string) => s.replace(/[\r\n]+/g, " ");
  const message = [
    `From: Tellimoro <no-reply@tellimoro.local>`,
    `To: ${clean(mail.to)}`,
    `Subject: ${clean(mail.subject)}`,
    `Date: ${new Date().toUTCString()}`,
    `X-Tellimoro-Kind: ${clean(mail.kind)}`,
    `X-Tellimoro-Link: ${clean(mail.link)}`,
    `Content-Type: text/plain; charset=utf-8`,
    ``,
    mail.text,
    ``,
  ].join("\r\n");
  const tmp = path.join(outboxDir, `.${name}.tmp`);
  fs.writeFileSync(tmp, message, { mode: 0o600 });
  fs.renameSync(tmp, path.join(outboxDir, name));
  return name;
}

export interface StoredMail extends Mail {
  file: string;
}

/** Reads the outbox, oldest first. */
export function readMails(outboxDir: string): StoredMail[] {
  if (!fs.existsSync(outboxDir)) return [];
  return fs
    .readdirSync(outboxDir)
    .filter((f) => f.endsWith(".eml") && !f.startsWith("."))
    .sort()
    .map((file) => {
      const raw = fs.readFileSync(path.join(outboxDir, file), "utf8");
      const [head, ...body] = raw.split("\r\n\r\n");
      const h = (name: string) => new RegExp(`^${name}: (.*)$`, "mi").exec(head)?.[1] ?? "";
      return { file, to: h("To"), subject: h("Subject"), kind: h("X-Tellimoro-Kind"), link: h("X-Tellimoro-Link"), text: body.join("\r\n\r\n").trim() };
    });
}
