// The real client library, set up for Node test processes: no stored session, no timers,
// and a stand-in WebSocket class (Node 20 has none, and the backend offers no realtime).
import { createClient, type SupabaseClient, type SupabaseClientOptions } from "@supabase/supabase-js";

class NoWebSocket {
  constructor() {
    throw new Error("realtime is not offered by the local backend");
  }
}

export function testClient(url: string, key: string, options: SupabaseClientOptions<"public"> = {}): SupabaseClient {
  return createClient(url, key, {
    ...options,
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false, ...options.auth },
    realtime: { transport: NoWebSocket as never, ...options.realtime },
  });
}
