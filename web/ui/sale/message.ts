// The one alert line above the save button: what stopped the last save, and the credit warning
// that lets the next press go ahead. Most edits of the sale clear both.
import { useState } from "react";
import type { Message } from "../../lib/sale-screen";

export type ShownError = Message | { text: string };

export function useTillMessage() {
  const [error, setError] = useState<ShownError | null>(null);
  const [creditWarned, setCreditWarned] = useState<string | null>(null);
  return {
    error,
    setError,
    creditWarned,
    setCreditWarned,
    clear() {
      setError(null);
      setCreditWarned(null);
    },
  };
}

export type TillMessage = ReturnType<typeof useTillMessage>;

/** Whether the message on show is the one of that key. */
export function showsKey(error: ShownError | null, key: string): boolean {
  return error != null && "key" in error && error.key === key;
}

export function messageText(error: ShownError | null, t: (key: string, vars?: Record<string, unknown>) => string): string {
  if (!error) return "";
  if ("text" in error) return error.text;
  return t(error.key, { ...error.vars, ...Object.fromEntries(Object.entries(error.keyVars ?? {}).map(([k, v]) => [k, t(v)])) });
}
