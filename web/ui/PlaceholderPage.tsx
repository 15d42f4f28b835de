// What a route shows until its page is built: the page's title.
import { Outlet, useMatches } from "react-router";
import { useLanguage } from "../lib/i18n/store";
import { translate } from "../lib/i18n/translate";
import { PageHeader } from "./page-header";
import type { RouteHandle } from "./router";

export function PlaceholderPage() {
  const language = useLanguage();
  const entry = (useMatches().at(-1)?.handle as RouteHandle | undefined)?.entry;
  const head = entry?.head;
  const title = head?.titleKey ? translate(language, head.titleKey) : (head?.title ?? head?.fullTitle ?? "Tellimoro");
  const description = head?.descKey ? translate(language, head.descKey) : head?.description;
  return (
    <section className="page placeholder-page">
      <PageHeader title={title} />
      {description ? <p className="hint">{description}</p> : null}
    </section>
  );
}

export function PlaceholderLayout() {
  return <Outlet />;
}
