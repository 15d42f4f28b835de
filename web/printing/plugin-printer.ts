// The mobile shell's printer plugin (Bluetooth and network printers of phones).
import { bytesToBase64, hasAbility } from "../native";
import { callMobilePlugin } from "../native/mobile";

export type ProblemWord = "unsupported" | "denied" | "off" | "unreachable" | "not_local";

export class PrintProblem extends Error {
  constructor(readonly problem: ProblemWord) {
    super(problem);
    this.name = "PrintProblem";
  }
}

export type PluginTarget = { kind: "bluetooth"; address: string } | { kind: "network"; host: string; port?: number };

export function pluginProblem(error: unknown): ProblemWord {
  const code = error && typeof error === "object" ? (error as { code?: unknown }).code : undefined;
  if (code === "denied" || code === "off" || code === "unreachable" || code === "not_local") return code;
  if (code === "none" || code === "UNIMPLEMENTED") return "unsupported";
  return "unreachable";
}

async function call<T>(operation: string, options?: unknown): Promise<T> {
  try {
    return await callMobilePlugin<T>("ZembroPrinter", operation, options);
  } catch (error) {
    throw new PrintProblem(pluginProblem(error));
  }
}

export async function writeThroughPlugin(target: PluginTarget, bytes: Uint8Array): Promise<void> {
  const ability = target.kind === "bluetooth" ? "bluetooth-printer" : "network-printer";
  if (!(await hasAbility(ability))) throw new PrintProblem("unsupported");
  const data = bytesToBase64(bytes);
  if (target.kind === "bluetooth") await call("write", { address: target.address, data });
  else await call("writeNetwork", { host: target.host, port: target.port ?? 9100, data });
}

export interface PluginDevice {
  name: string;
  address: string;
  printer: boolean;
}

export async function listPluginPrinters(): Promise<{ on: boolean; devices: PluginDevice[] }> {
  if (!(await hasAbility("bluetooth-printer"))) throw new PrintProblem("unsupported");
  const answer = await call<{ on?: boolean; devices?: PluginDevice[] }>("list");
  const collator = new Intl.Collator();
  const devices = [...(answer?.devices ?? [])].sort(
    (a, b) => Number(b.printer) - Number(a.printer) || collator.compare(a.name ?? "", b.name ?? ""),
  );
  return { on: answer?.on === true, devices };
}

export async function openPrinterSettings(): Promise<void> {
  try {
    await callMobilePlugin("ZembroPrinter", "openSettings");
  } catch {
    // Only a shortcut to the phone's settings.
  }
}
