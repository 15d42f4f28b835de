// The business kind this page works as. Its words differ by kind, so the languages keep it
// (web/lib/i18n/store.ts), above this floor; the business record, which sets the kind, tells
// whoever asked to hear it.
type Follower = (kind: string | null | undefined) => void;

const followers = new Set<Follower>();

export function followBusinessKind(follower: Follower): () => void {
  followers.add(follower);
  return () => followers.delete(follower);
}

export function tellBusinessKind(kind: string | null | undefined): void {
  for (const follower of [...followers]) follower(kind);
}
