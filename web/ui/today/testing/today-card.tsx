// Today drawn for a test, and the to-do card that says a text: where it leads and its tone.
import { render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { TodayScreen } from "../TodayScreen";

export async function todayCard(text: string): Promise<{ to: string | null | undefined; className: string | undefined }> {
  render(
    <MemoryRouter>
      <TodayScreen />
    </MemoryRouter>,
  );
  const card = await screen.findByText(text);
  return { to: card.closest("a")?.getAttribute("href"), className: card.closest("[data-card]")?.className };
}
