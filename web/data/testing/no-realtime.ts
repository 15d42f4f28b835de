// Node 20 has no WebSocket, and the client library wants the class even though the tests use
// no realtime channel: a stand-in that refuses to connect.
class NoWebSocket {
  constructor() {
    throw new Error("no realtime here");
  }
}

export function installNoRealtime(): void {
  (globalThis as { WebSocket?: unknown }).WebSocket ??= NoWebSocket;
}
