// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { BarcodeScanner } from "./BarcodeScanner";

function fakeCamera() {
  let give!: (s: MediaStream) => void;
  const stop = vi.fn();
  const stream = { getTracks: () => [{ stop }] } as unknown as MediaStream;
  const getUserMedia = vi.fn(() => new Promise<MediaStream>((resolve) => (give = resolve)));
  Object.defineProperty(navigator, "mediaDevices", { value: { getUserMedia }, configurable: true });
  return { getUserMedia, stop, arrive: () => give(stream) };
}

afterEach(() => {
  cleanup();
  Object.defineProperty(navigator, "mediaDevices", { value: undefined, configurable: true });
});

describe("the camera scanner sheet", () => {
  it("without camera access says so at once and still takes a typed code, trimmed", () => {
    const got: string[] = [];
    const open = vi.fn();
    render(<BarcodeScanner open onOpenChange={open} onDetected={(c) => got.push(c)} />);
    expect(screen.getByRole("status").textContent).toBe("The camera scanner is not available on this phone. Type the number under the barcode.");
    const use = screen.getByRole("button", { name: "Use this code" }) as HTMLButtonElement;
    fireEvent.change(screen.getByLabelText("Or type the barcode number"), { target: { value: "   " } });
    expect(use.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Or type the barcode number"), { target: { value: " 6001001000017 " } });
    fireEvent.click(use);
    expect(got).toEqual(["6001001000017"]);
    expect(open).toHaveBeenCalledWith(false);
  });

  it("asks for the rear camera and, closed while it starts, lets it go as soon as it arrives", async () => {
    const camera = fakeCamera();
    const view = render(<BarcodeScanner open onOpenChange={() => undefined} onDetected={() => undefined} />);
    expect(camera.getUserMedia).toHaveBeenCalledWith({ video: { facingMode: "environment", width: { ideal: 1280 }, height: { ideal: 720 } }, audio: false });
    view.rerender(<BarcodeScanner open={false} onOpenChange={() => undefined} onDetected={() => undefined} />);
    await act(async () => camera.arrive());
    expect(camera.stop).toHaveBeenCalled();
  });
});
