// Runs the gateway as its own process: `tsx backend/gateway/main.ts <settings.json>`.
// SIGHUP reloads the schema cache (after new migrations); SIGTERM and SIGINT stop it.
import fs from "node:fs";
import { startGateway } from "./server";
import type { GatewaySettings } from "./settings";

const file = process.argv[2];
if (!file) {
  console.error("usage: main.ts <settings.json>");
  process.exit(2);
}
const settings = JSON.parse(fs.readFileSync(file, "utf8")) as GatewaySettings & { listenPort: number };
const gateway = await startGateway(settings, { host: "127.0.0.1", port: settings.listenPort, logRequests: true });
console.log(`gateway listening on ${gateway.url}`);

process.on("SIGHUP", () => {
  gateway.rest.reload().then(() => console.log("schema cache reloaded"), (e) => console.error("reload failed:", e.message));
});
const stop = () => {
  gateway.close().then(() => process.exit(0), () => process.exit(1));
};
process.on("SIGTERM", stop);
process.on("SIGINT", stop);
