import { describe, expect, it } from "vitest";
import { applicationProblem, partnerMessage, sharePost } from "./api";

const good = { name: "Amani Beauty", phone: "0712 345 678", code: "AMANI24", channel: "", audience: "" };

describe("a partner's application", () => {
  it.each([
    [{}, null],
    [{ name: " A " }, "bad_name"],
    [{ phone: "2547123456" }, "bad_phone"],
    [{ code: "a-b-c" }, "bad_code"],
    [{ code: "ab-cd" }, null],
  ])("%o → %s", (over, problem) => {
    expect(applicationProblem({ ...good, ...over })).toBe(problem);
  });

  it("reads a refusal it does not know as a plain failure", () => {
    expect(partnerMessage("code_taken")).toBe("That code is taken. Try another one.");
    expect(partnerMessage("not_signed_in")).toBe("Something went wrong. Try again.");
  });

  it("writes the post with the link and the code", () => {
    expect(sharePost("https://tellimoro.app/join/AMANI24", "AMANI24")).toMatch(/Start free with my link: https:\/\/tellimoro\.app\/join\/AMANI24 \(code AMANI24\)$/);
  });
});
