// One read of the blog's source per page; a failure is thrown while drawing, so the router's
// error page shows it.
import { useEffect, useState } from "react";

export function useBlogAnswer<T>(key: string, read: () => Promise<T>): T | undefined {
  const [state, setState] = useState<{ key: string; value?: T; error?: unknown } | null>(null);
  useEffect(() => {
    let live = true;
    read().then(
      (value) => live && setState({ key, value }),
      (error: unknown) => live && setState({ key, error: error ?? new Error("blog_read_failed") }),
    );
    return () => {
      live = false;
    };
    // The key names everything the read depends on.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key]);
  if (state?.key !== key) return undefined;
  if (state.error !== undefined) throw state.error;
  return state.value;
}
