import { describe, expect, it } from "vitest";
import { sanitizeHtml } from "./sanitize";

describe("sanitizeHtml", () => {
  const cases: [string, string, string][] = [
    ["plain allowed markup stays", "<h2>Deni</h2><p>One <strong>two</strong> <em>three</em></p>", "<h2>Deni</h2><p>One <strong>two</strong> <em>three</em></p>"],
    ["tag names are written in lower case", "<P>Hi</P><BR/>", "<p>Hi</p><br>"],
    ["closing tags of void elements are dropped", "a<br></br>b<hr/></hr>", "a<br>b<hr>"],
    ["script element followed by text keeps only the text", "<script>alert(1)</script>after", "after"],
    ["script with a tricky closing tag", "<script>x</SCRIPT >after", "after"],
    ["closing tag must end the name", "<script>a</scripty>b</script>c", "c"],
    ["unclosed style drops the rest", "<p>keep</p><style>body{}<p>gone</p>", "<p>keep</p>"],
    ["event attribute is dropped, paragraph kept", '<p onclick="alert(1)" class="x">Hi</p>', "<p>Hi</p>"],
    ["image with onerror is dropped whole", '<img src=x onerror=alert(1)>ok', "ok"],
    ["svg payload goes with its content", '<svg onload="alert(1)"><script>alert(2)</script><text>t</text></svg>done', "done"],
    ["math and iframe go with content", "<math><mi>x</mi></math><iframe src=evil>in</iframe>z", "z"],
    ["forms, buttons and templates go with content", "<form><button>b</button></form><template><p>t</p></template>ok", "ok"],
    ["unknown tags drop markup but keep text", "<div><span style='x'>text</span></div>", "text"],
    ["comments and doctype are dropped", "a<!-- <script>alert(1)</script> -->b<!DOCTYPE html>c<?xml x?>d", "abcd"],
    ["unclosed comment drops the rest", "a<!-- <p>b", "a"],
    ["stray angle brackets are escaped", "1 < 2 > 0 <3 <", "1 &lt; 2 &gt; 0 &lt;3 &lt;"],
    ["a > inside quotes does not end the tag", '<p title="a>b" onclick=x>t</p>', "<p>t</p>"],
    ["unclosed tag drops the rest", '<p>a</p><a href="x', "<p>a</p>"],
    ["a tag broken by another becomes harmless text", "<scr<script>ipt>alert(1)</script>", "ipt&gt;alert(1)"],
    ["nested broken script tag leaves text only", "<<script>x</script>p>t", "&lt;p&gt;t"],
    ["everything after the body_html closing tag is dropped", "<p>a</p></ body_HTML >\n<p>b</p>", "<p>a</p>"],
    ["result is trimmed", "  <p>a</p>\n ", "<p>a</p>"],
  ];
  it.each(cases)("%s", (_name, input, expected) => {
    expect(sanitizeHtml(input)).toBe(expected);
  });

  const links: [string, string][] = [
    ['<a href="javascript:alert(1)">x</a>', "<a>x</a>"],
    ['<a href="JaVaScRiPt:alert(1)">x</a>', "<a>x</a>"],
    ['<a href=" java\tscript:alert(1)">x</a>', "<a>x</a>"],
    ['<a href="java script:alert(1)">x</a>', "<a>x</a>"],
    ['<a href="jav&#x61;script&#58;alert(1)">x</a>', "<a>x</a>"],
    ['<a href="javascript&#0000058alert(1)">x</a>', "<a>x</a>"],
    ['<a href="&#106;avascript:alert(1)">x</a>', "<a>x</a>"],
    ['<a href="javas&#x0A;cript:alert(1)">x</a>', "<a>x</a>"],
    ['<a href="data:text/html;base64,PHNjcmlwdD4=">x</a>', "<a>x</a>"],
    ['<a href="vbscript:msgbox">x</a>', "<a>x</a>"],
    ['<a href="">x</a>', "<a>x</a>"],
    ['<a href="&#1;">x</a>', "<a>x</a>"],
    ['<a href="mailto:hi@example.com">x</a>', '<a href="mailto:hi@example.com">x</a>'],
    ['<a href="tel:+254700000000">x</a>', '<a href="tel:+254700000000">x</a>'],
    ['<a href="/guides/deni">x</a>', '<a href="/guides/deni">x</a>'],
    ["<a href='HTTPS://example.com/?a=1&amp;b=\"2\"'>x</a>", '<a href="HTTPS://example.com/?a=1&amp;b=&quot;2&quot;">x</a>'],
    ['<a href=/bare title=t>x</a>', '<a href="/bare">x</a>'],
    ['<a href="/first" HREF="javascript:alert(1)">x</a>', '<a href="/first">x</a>'],
    ['<a HREF="javascript:alert(1)" href="/second">x</a>', "<a>x</a>"],
    ['<a href="/x&nbsp;y&#x110000;z">x</a>', '<a href="/xyz">x</a>'],
    // A bare "&" in a query is the character; a named reference needs its ";".
    ['<a href="https://www.youtube.com/watch?v=abc&t=30">x</a>', '<a href="https://www.youtube.com/watch?v=abc&amp;t=30">x</a>'],
    ['<a href="/search?q=a&lang=sw">x</a>', '<a href="/search?q=a&amp;lang=sw">x</a>'],
    ['<a href="/a?x=1&amp;y=2&copy=3&constructor;z">x</a>', '<a href="/a?x=1&amp;y=2&amp;copy=3z">x</a>'],
    ['<a href="javascript&colon;alert(1)">x</a>', '<a href="javascriptalert(1)">x</a>'],
    ['<a href="java&Tab;script:alert(1)">x</a>', "<a>x</a>"],
  ];
  it.each(links)("link %s", (input, expected) => {
    expect(sanitizeHtml(input)).toBe(expected);
  });

  it("keeps table spans and scope within their bounds", () => {
    expect(
      sanitizeHtml(
        '<table><tr><th scope="ColGroup" colspan="2" style="x">h</th><th scope="cell" rowspan="1000">i</th>' +
          '<td colspan=3 rowspan="x" scope="row">d</td></tr></table>',
      ),
    ).toBe('<table><tr><th colspan="2" scope="colgroup">h</th><th>i</th><td colspan="3">d</td></tr></table>');
  });

  it("never leaves anything executable in hostile markup", () => {
    const hostile = [
      "<script>alert(1)</script>",
      "<img src=x onerror=alert(1)>",
      "<svg><animate onbegin=alert(1)></svg>",
      '<a href="javascript:alert(1)" onmouseover="alert(2)">x</a>',
      "<p/onclick=alert(1)>x</p>",
      "<iframe srcdoc='<script>alert(1)</script>'></iframe>",
      "<object data='data:text/html,<script>alert(1)</script>'></object>",
      '<a href="data:text/html,<script>alert(1)</script>">x</a>',
      "<body onload=alert(1)>",
      "<<script>script>alert(1)<</script>/script>",
      "<math><mtext><table><mglyph><style><img src=x onerror=alert(1)>",
      "<scr\0ipt>alert(1)</scr\0ipt>",
      '<p style="background:url(javascript:alert(1))">x</p>',
      "<meta http-equiv=refresh content='0;url=javascript:alert(1)'>",
      "<div><p>nested <b>open <i>tags",
      '<a href="&#x6A;&#x61;&#x76;&#x61;&#x73;&#x63;&#x72;&#x69;&#x70;&#x74;&#x3A;alert(1)">x</a>',
    ].join("\n");
    const out = sanitizeHtml(hostile);
    expect(out).not.toMatch(/<\s*(script|svg|img|iframe|object|style|body|meta|math)\b/i);
    expect(out).not.toMatch(/\son[a-z]+\s*=/i);
    expect(out).not.toMatch(/href="(?!\/|https?:|mailto:|tel:)/i);
    expect(out).not.toMatch(/style=/i);
    // Every tag left is one of the allowed tags with at most href, spans or scope.
    for (const tag of out.match(/<[^>]*>/g) ?? []) {
      expect(tag).toMatch(/^<\/?(h[234]|p|ul|ol|li|strong|em|b|i|u|s|sup|sub|code|pre|blockquote|br|hr|table|caption|thead|tbody|tfoot|tr|th|td|a)( (href|colspan|rowspan|scope)="[^"<>]*")*>$/);
    }
  });

  it("never fails on odd input", () => {
    for (const s of ["", "<", "<!", "<!--", "<?", "</", "<a", '<a href="', "&", "<a href=&#99999999999999;>x</a>"]) {
      expect(typeof sanitizeHtml(s)).toBe("string");
    }
    expect(sanitizeHtml(undefined as unknown as string)).toBe("");
  });
});
