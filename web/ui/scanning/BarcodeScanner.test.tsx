// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { BarcodeScanner, SCAN_EVERY_MS } from "./BarcodeScanner";

function fakeCamera() {
  let give!: (s: MediaStream) => void;
  const stop = vi.fn();
  const stream = { getTracks: () => [{ stop }] } as unknown as MediaStream;
  const getUserMedia = vi.fn(() => new Promise<MediaStream>((resolve) => (give = resolve)));
  Object.defineProperty(navigator, "mediaDevices", { value: { getUserMedia }, configurable: true });
  return { getUserMedia, stop, arrive: () => give(stream) };
}

/** The browser's own detector, answering each frame with the next scripted answer. */
function scriptedDetector(answers: Array<() => Promise<{ rawValue: string }[]>>) {
  const detect = vi.fn(() => (answers.shift() ?? (() => Promise.resolve([])))());
  (globalThis as { BarcodeDetector?: unknown }).BarcodeDetector = class {
    static getSupportedFormats = () => Promise.resolve(["qr_code", "ean_13"]);
    detect = detect;
  };
  return detect;
}

/** The sheet open over a camera that arrives at once, its video reporting `ready()` frames. */
async function scanning(ready: () => boolean, onDetected: (code: string) => void, onOpenChange: (open: boolean) => void) {
  const camera = fakeCamera();
  const view = render(<BarcodeScanner open onOpenChange={onOpenChange} onDetected={onDetected} />);
  const video = view.container.ownerDocument.querySelector("video")!;
  Object.defineProperty(video, "readyState", { get: () => (ready() ? 2 : 0) });
  Object.defineProperty(video, "srcObject", { value: null, writable: true });
  video.play = () => Promise.resolve();
  await act(async () => camera.arrive());
  await act(async () => vi.advanceTimersByTimeAsync(0));
  expect(video.closest(".scan-view")?.getAttribute("data-state")).toBe("scanning");
  return { view, camera };
}

const after = (ms: number, answer: { rawValue: string }[]) => () => new Promise<{ rawValue: string }[]>((resolve) => setTimeout(() => resolve(answer), ms));
const tick = (ms: number) => act(async () => vi.advanceTimersByTimeAsync(ms));

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  delete (globalThis as { BarcodeDetector?: unknown }).BarcodeDetector;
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

  it("asks for a frame every 250 ms once the video has one, never two at a time, until a code is read", async () => {
    vi.useFakeTimers();
    let ready = false;
    const got: string[] = [];
    const open = vi.fn();
    const detect = scriptedDetector([
      () => Promise.reject(new Error("unreadable frame")),
      () => Promise.resolve([]),
      () => Promise.resolve([{ rawValue: "" }]),
      after(1000, []),
      () => Promise.resolve([{ rawValue: "6001001000017" }, { rawValue: "7001001" }]),
    ]);
    const { camera } = await scanning(() => ready, (c) => got.push(c), open);
    // No frame yet: nothing to ask.
    await tick(2 * SCAN_EVERY_MS);
    expect(detect).not.toHaveBeenCalled();
    ready = true;
    await tick(SCAN_EVERY_MS);
    expect(detect).toHaveBeenCalledTimes(1);
    // A detector error, no barcode and an empty value all go on to the next frame.
    await tick(SCAN_EVERY_MS - 1);
    expect(detect).toHaveBeenCalledTimes(1);
    await tick(1);
    expect(detect).toHaveBeenCalledTimes(2);
    await tick(2 * SCAN_EVERY_MS);
    expect(detect).toHaveBeenCalledTimes(4);
    // The slow fourth answer holds the next try back until 250 ms after it came.
    await tick(1000 + SCAN_EVERY_MS - 1);
    expect(detect).toHaveBeenCalledTimes(4);
    await tick(1);
    expect(detect).toHaveBeenCalledTimes(5);
    expect(got).toEqual(["6001001000017"]);
    expect(open).toHaveBeenCalledWith(false);
    expect(camera.stop).toHaveBeenCalled();
    await tick(10 * SCAN_EVERY_MS);
    expect(detect).toHaveBeenCalledTimes(5);
  });

  it("drops a code that comes in after the sheet closed, and lets the camera go", async () => {
    vi.useFakeTimers();
    const got: string[] = [];
    const detect = scriptedDetector([after(500, [{ rawValue: "6001001000017" }])]);
    const { view, camera } = await scanning(() => true, (c) => got.push(c), () => undefined);
    await tick(SCAN_EVERY_MS);
    expect(detect).toHaveBeenCalledTimes(1);
    view.rerender(<BarcodeScanner open={false} onOpenChange={() => undefined} onDetected={(c) => got.push(c)} />);
    expect(camera.stop).toHaveBeenCalled();
    await tick(10 * SCAN_EVERY_MS);
    expect(got).toEqual([]);
    expect(detect).toHaveBeenCalledTimes(1);
  });
});
