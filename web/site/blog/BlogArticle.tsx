// One blog post: its line, the sanitised body, its questions, related posts and the try-free box.
import { useEffect } from "react";
import { siteConfig } from "../config";
import { useHeadTags } from "../meta";
import { Breadcrumbs, ContentContainer, FaqBlock, SiteFrame, TryFreeAside } from "../frame/SiteFrame";
import { sanitizeHtml } from "../sanitize";
import { articleCopy, articleJsonLd, articleLine } from "./logic";
import { postHead, postPath } from "./post-head";
import { getPost } from "./source";
import type { BlogPost, RelatedPost } from "./types";
import { useBlogAnswer } from "./use-answer";
import "./blog.css";

function NotHere() {
  return (
    <SiteFrame>
      <ContentContainer>
        <section className="site-article blog-missing">
          <h1>This article is not here</h1>
          <p>It may have moved or been taken down.</p>
          <p>
            <a href="/blog" className="site-button">
              See all articles
            </a>
          </p>
        </section>
      </ContentContainer>
    </SiteFrame>
  );
}

function Related({ posts, title }: { posts: RelatedPost[]; title: string }) {
  if (!posts.length) return null;
  return (
    <section className="site-read-next">
      <h2>{title}</h2>
      <ul className="site-cards">
        {posts.map((r) => (
          <li key={r.slug}>
            <a href={postPath(r.slug)} className="site-card">
              <strong>{r.title}</strong>
              {r.excerpt ? <span>{r.excerpt}</span> : null}
            </a>
          </li>
        ))}
      </ul>
    </section>
  );
}

export function BlogArticle({ slug }: { slug: string }) {
  const answer = useBlogAnswer(`post:${slug}`, () => getPost(slug));
  const post = answer ? answer.post : undefined;
  useHeadTags(postHead(slug, post, siteConfig));
  const language = post?.language === "sw" ? "sw" : "en";
  useEffect(() => {
    document.documentElement.lang = language;
    return () => {
      document.documentElement.lang = "en";
    };
  }, [language]);
  if (answer && !post) return <NotHere />;
  const copy = articleCopy[language];
  return (
    <SiteFrame structuredData={post ? articleJsonLd(post) : []}>
      <ContentContainer>
        {!post ? (
          <p className="site-small" role="status">
            Loading…
          </p>
        ) : (
          <>
            <Breadcrumbs crumbs={[["Home", "/"], [copy.blog, "/blog"], [post.title, postPath(post.slug)]]} />
            <article className="site-article" lang={post.language}>
              <h1>{post.title}</h1>
              <p className="site-small">{articleLine(post)}</p>
              <div className="blog-body" dangerouslySetInnerHTML={{ __html: sanitizeHtml(post.body_html ?? "") }} />
              <FaqBlock items={post.faq ?? []} title={copy.faq} />
              <Related posts={answer?.related ?? []} title={copy.more} />
            </article>
          </>
        )}
        <TryFreeAside language="en" />
      </ContentContainer>
    </SiteFrame>
  );
}
