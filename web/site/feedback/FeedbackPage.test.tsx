// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { FeedbackPage } from "./FeedbackPage";

afterEach(cleanup);

it("an empty message cancels the link, marks the box and focuses it; typing clears the mark and the link carries the message", () => {
  window.history.replaceState(null, "", "/feedback?from=app&v=7.4.1");
  render(<FeedbackPage />);
  const email = screen.getByRole("link", { name: /Send by email/ });
  const box = screen.getByLabelText("What happened? What were you doing just before?");
  expect(fireEvent.click(email)).toBe(false);
  expect(screen.getByRole("alert").textContent).toBe("Write your message first. / Andika ujumbe wako kwanza.");
  expect(box.getAttribute("aria-invalid")).toBe("true");
  expect(document.activeElement).toBe(box);

  fireEvent.change(box, { target: { value: "The printer stops after one line" } });
  expect(box.getAttribute("aria-invalid")).toBeNull();
  const href = decodeURIComponent(email.getAttribute("href") ?? "");
  expect(href).toContain("subject=Tellimoro feedback: Something is wrong - The printer stops after one line");
  expect(href).toContain("Sent from: app\nApp version: 7.4.1");
  expect(fireEvent.click(email)).toBe(true);
  expect(screen.getByRole("status").textContent).toMatch(/^Your email app opened with the message ready\. Press Send there\./);

  fireEvent.click(screen.getByRole("radio", { name: /An idea/ }));
  expect(screen.getByLabelText("Your message")).toBe(box);
});
