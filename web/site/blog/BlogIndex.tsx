// The blog's index: language pills, a card per post, or the guides while there are none yet.
import { useEffect } from "react";
import { pageMeta, useHeadTags } from "../meta";
import { Breadcrumbs, ContentContainer, ReadNext, SiteFrame, TryFreeAside } from "../frame/SiteFrame";
import { BLOG_LEAD, BLOG_TITLE, blogIndexJsonLd, cardLine, postPath, POPULAR_GUIDES } from "./logic";
import { listPosts } from "./source";
import { useBlogAnswer } from "./use-answer";
import "./blog.css";

const PILLS: { label: string; lang?: "en" | "sw" }[] = [{ label: "All" }, { label: "English", lang: "en" }, { label: "Kiswahili", lang: "sw" }];

export function BlogIndex({ lang }: { lang?: "en" | "sw" }) {
  useHeadTags(pageMeta({ title: BLOG_TITLE, description: BLOG_LEAD, path: "/blog" }));
  useEffect(() => {
    document.documentElement.lang = "en";
  }, []);
  const answer = useBlogAnswer(`list:${lang ?? "all"}`, () => listPosts(lang ?? "all"));
  const posts = answer?.posts ?? [];
  return (
    <SiteFrame structuredData={blogIndexJsonLd(posts)}>
      <ContentContainer>
        <Breadcrumbs crumbs={[["Home", "/"], ["Blog", "/blog"]]} />
        <h1 className="blog-title">Blog</h1>
        <p className="site-intro">{BLOG_LEAD}</p>
        <div className="site-actions blog-langs" role="group" aria-label="Language">
          {PILLS.map((p) => (
            <a key={p.label} href={p.lang ? `/blog?lang=${p.lang}` : "/blog"} className={p.lang === lang ? "site-pill" : "site-button"} aria-current={p.lang === lang ? "page" : undefined}>
              {p.label}
            </a>
          ))}
        </div>
        {!answer ? (
          <p className="site-small" role="status">
            Loading…
          </p>
        ) : posts.length === 0 ? (
          <>
            <p>The first articles are on their way. Meanwhile, our guides answer the questions shop owners ask most.</p>
            <ReadNext slugs={POPULAR_GUIDES} title="Popular guides" language="en" />
          </>
        ) : (
          <ul className="site-cards blog-cards">
            {posts.map((p) => (
              <li key={p.slug} lang={p.language}>
                <a href={postPath(p.slug)} className="site-card" hrefLang={p.language}>
                  <span className="site-small">{cardLine(p, answer.clusters)}</span>
                  <strong>{p.title}</strong>
                  {p.excerpt ? <span>{p.excerpt}</span> : null}
                </a>
              </li>
            ))}
          </ul>
        )}
        <TryFreeAside language="en" />
      </ContentContainer>
    </SiteFrame>
  );
}
