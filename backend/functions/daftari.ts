// Photo reading: a photo of a bill, a receipt, an invoice, a debt book or a price list, read by
// the outside reading service into fields for the device to check. Only a member of the shop
// with an account may spend the shop's photo pages; the photo is passed on and not kept.
import { answer, askProvider, begin, callerToken, configured, done, failed, readJson, usesLeft, type Env } from "./_shared/ai";

const KINDS = new Set(["expense", "purchase", "debts", "products"]);
const MAX_ROWS = 500;
// A 1,600-pixel JPEG is well below this; anything larger was not prepared by the app.
const MAX_IMAGE_CHARS = 6 * 1024 * 1024;
const BASE64 = /^[A-Za-z0-9+/]+={0,2}$/;

const INSTRUCTIONS: Record<string, string> = {
  expense:
    "Read this photo of a receipt for a shop's expense. Answer {readable, expense: {category, amount, method, date (yyyy-mm-dd), vendor, note, unsure}}. readable is false when it is not a receipt or too blurred.",
  purchase:
    "Read this photo of a supplier's invoice or receipt. Answer {readable, purchase: {lines: [{name, unit, qty, cost, unsure}], total, supplier, reference}}, cost being the price of one unit. readable is false when it is not a bill or too blurred.",
  debts:
    "Read this photo of a page of a shop's debt book. Answer {readable, rows: [{name, phone, amount, note, date (yyyy-mm-dd or empty), unsure}]}, one row for each person owing. unsure is true for any row hard to read.",
  products:
    "Read this photo of a price list or a page of a shop's stock book. Answer {readable, rows: [{name, unit, price, qty, unsure}]}, qty being the stock written, 0 when none. unsure is true for any row hard to read.",
};

function readAnswer(kind: string, data: Record<string, unknown>, left: number): Record<string, unknown> {
  const readable = data.readable !== false;
  const out: Record<string, unknown> = { status: "ok", readable, left };
  if (!readable) return out;
  if (kind === "expense" || kind === "purchase") {
    const read = data[kind];
    out[kind] = read && typeof read === "object" && !Array.isArray(read) ? read : {};
  } else {
    out.rows = Array.isArray(data.rows) ? data.rows.filter((r) => r && typeof r === "object").slice(0, MAX_ROWS) : [];
  }
  return out;
}

export default async function daftari(request: Request, env: Env): Promise<Response> {
  if (request.method !== "POST") return answer(405, { error: "method_not_allowed" });
  const authorization = callerToken(request, env);
  if (!authorization) return answer(401, { error: "not_signed_in" });
  const body = await readJson(request);
  const business = body?.business_id;
  if (!body || typeof business !== "string" || !business || business.length > 100) return answer(400, { error: "bad_request" });

  if (body.action === "status") {
    if (!configured(env)) return answer(200, { status: "not_configured" });
    const left = await usesLeft(env, authorization, business, "photo");
    return "refused" in left ? left.refused : answer(200, { status: "ok", left: left.left });
  }

  const { kind, image } = body;
  if (typeof kind !== "string" || !KINDS.has(kind) || body.media_type !== "image/jpeg" || typeof image !== "string" || image.length > MAX_IMAGE_CHARS || !BASE64.test(image) || !image.startsWith("/9j/")) {
    return answer(400, { error: "bad_request" });
  }
  if (!configured(env)) return answer(200, { status: "not_configured" });
  const started = await begin(env, authorization, business, "photo");
  if ("refused" in started) return started.refused;
  const read = await askProvider(env, { business, tool: "photo" }, "read", INSTRUCTIONS[kind], { kind, image, media_type: "image/jpeg" });
  if (!read.ok) {
    await failed(env, started);
    return read.failure;
  }
  await done(env, started);
  return answer(200, readAnswer(kind, read.data, started.left));
}
