import { describe, expect, it } from "vitest";
import { feedbackBody, feedbackContext, feedbackSubject } from "./logic";
import { readResetToken, resetUrl } from "../reset/logic";

describe("feedback message", () => {
  it.each([
    ["problem", "one two three four five six seven eight nine ten eleven twelve", "Tellimoro feedback: Something is wrong - one two three four five six seven eight"],
    ["idea", "   ", "Tellimoro feedback: An idea"],
    ["other", "hi", "Tellimoro feedback: Feedback - hi"],
  ])("%s subject", (kind, message, subject) => expect(feedbackSubject(kind, message)).toBe(subject));

  it("cuts a subject over 110 characters to 107 and an ellipsis", () => {
    const subject = feedbackSubject("question", `${"x".repeat(100)} y`);
    expect(subject).toHaveLength(110);
    expect(subject.endsWith("...")).toBe(true);
  });

  it("writes the body with only the details that are known", () => {
    const app = feedbackContext("?from=app&v=" + "9".repeat(70), "UA/1");
    expect(app).toEqual({ from: "app", version: "9".repeat(60), device: "UA/1" });
    expect(feedbackBody({ kind: "idea", message: " Add M-Pesa \n", name: "Wanjiru", contact: "" }, app)).toBe(
      ["Add M-Pesa", "", "----", "Kind: An idea", "Name: Wanjiru", "Sent from: app", `App version: ${"9".repeat(60)}`, "Phone and browser: UA/1"].join("\n"),
    );
    expect(feedbackBody({ kind: "problem", message: "x", name: "", contact: "0712" }, feedbackContext("?from=web", ""))).toBe(
      ["x", "", "----", "Kind: Something is wrong", "Phone or WhatsApp: 0712", "Sent from: website"].join("\n"),
    );
  });
});

describe("reset link", () => {
  it.each([
    ["#t=" + "a".repeat(19), ""],
    ["#t=" + "a".repeat(20), "a".repeat(20)],
    ["#t=" + "a".repeat(201), ""],
    ["#t=abc_DEF-123456789012345", "abc_DEF-123456789012345"],
    ["#t=abc%20def0123456789012345", ""],
    ["", ""],
  ])("%s reads as %s", (fragment, token) => expect(readResetToken(fragment)).toBe(token));

  it("round-trips through resetUrl", () => {
    const url = resetUrl("https://tellimoro.com", "Tok_en-0123456789abcdef");
    expect(url).toBe("https://tellimoro.com/reset#t=Tok_en-0123456789abcdef");
    expect(readResetToken(new URL(url).hash)).toBe("Tok_en-0123456789abcdef");
  });
});
