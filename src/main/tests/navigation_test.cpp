/*
 * Checks what happens to an address the interface's window is asked to go to. The first test calls
 * is_allowed_external_url directly, and the other two drive filter_navigation with a real App.
 * Opening an address in the system is observed through TestHandler, which appends what it receives
 * to a file, so a case passes only if both the returned decision and the recorded addresses agree.
 * The last test reads the log that smoke mode writes instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "main/interface_hooks.h"
#include "main/navigation.h"
#include "test_handler.h"

namespace tellimoro::app {
namespace {

using platform::NavigationDecision;
using platform::NavigationKind;

TEST(ExternalAddress, OnlyOutsideSchemesWithoutControlCharacters) {
  // Leading spaces, Unicode ones included, are tolerated and schemes match in any case, but a
  // control character refuses the address wherever it stands, even a tab in front. For mailto the
  // names of the query fields count, not their values: "body=attach%20nothing" passes, while
  // "ATTACHMENT=" and "%61ttach=" are refused, the latter because %61 decodes to "a".
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://example.com/", true},
      {"  HTTPS://example.com/", true},
      {"HTTP://EXAMPLE.COM", true},
      {"\u00A0tel:+254700000000", true},
      {"\u3000\u2028mailto:shop@example.com", true},
      {"whatsapp://send?phone=254700000000", true},
      {"sms:+254700000000?body=Hi", true},
      {"mailto:a@example.com?subject=Hi&body=attach%20nothing", true},
      {"\thttps://example.com/", false},
      {"https://example.com/\nx", false},
      {"https://example.com/\x7f", false},
      {"https://example.com/\u0085", false},
      {"\xff https://example.com/", false},
      {"", false},
      {"   ", false},
      {"https:/example.com", false},
      {"ftp://example.com/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"data:text/html,hi", false},
      {"blob:zembro://localhost/1", false},
      {"zembro://localhost/app", false},
      {"about:blank", false},
      {"mailto:a@example.com?attach=/etc/passwd", false},
      {"mailto:a@example.com?subject=x&ATTACHMENT=file:///home", false},
      {"mailto:a@example.com?%61ttach=x", false},
  };
  for (const auto& [text, allowed] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(is_allowed_external_url(text), allowed);
  }
}

// One row of the table: url, kind, gesture, source and link go into filter_navigation, while
// decision and opened are what must come out. The two results are separate, since an outside link
// is denied to the window and may still be opened by the system.
struct NavCase {
  std::string url;
  NavigationKind kind;
  bool gesture;
  NavigationDecision decision;
  bool opened;
  // The last two fields have defaults so that rows can leave them out; a row that sets link has to
  // give source as well, because the rows are filled in by position.
  std::string source = "zembro://localhost/app";
  bool link = false;  // a link was followed
};

TEST(NavigationRule, KeepsTheInterfaceAndSendsWhatTheUserOpenedToTheSystem) {
  // Fetched before the App exists, because its constructor sets the XDG variables that decide
  // which handler the system finds.
  auto& handler = test::TestHandler::get();
  const auto main = NavigationKind::main_frame, frame = NavigationKind::subframe, popup = NavigationKind::new_window;
  const auto allow = NavigationDecision::allow, deny = NavigationDecision::deny, download = NavigationDecision::download;
  const std::vector<NavCase> cases = {
      {"zembro://localhost/app", main, false, allow, false, ""},
      {"zembro://localhost/", main, true, allow, false},
      {"zembro://localhost:9/customers?x=1#y", main, false, allow, false},
      {"zembro://localhost/receipt", frame, false, allow, false},
      {"about:blank", main, false, allow, false},
      {"about:blank", frame, false, allow, false},
      {"about:srcdoc", frame, false, allow, false},
      // Not ours: another host on the scheme, loopback names over http, look-alike hosts.
      {"zembro://localhost.example/app", main, true, deny, false},
      {"zembro://other/app", main, true, deny, false},
      {"http://zembro.localhost/app", main, false, deny, false},
      {"http://localhost/", main, false, deny, false},
      {"https://zembro.localhost.example/", main, true, deny, true},
      {"about:blank#x", main, true, deny, false},
      // Exports of the interface's own pages (a link to one of its blobs) become downloads;
      // nothing else does: no data address, no frame, no page load, no other origin's blob.
      {"blob:zembro://localhost/4f1c", main, true, download, false, "zembro://localhost/app", true},
      {"blob:zembro://localhost/4f1c", main, false, download, false, "zembro://localhost/app", true},
      {"blob:zembro://localhost/4f1c", popup, true, download, false, "zembro://localhost/app", true},
      {"blob:zembro://localhost/4f1c", main, false, deny, false},
      {"blob:zembro://localhost/4f1c", frame, false, deny, false, "zembro://localhost/app", true},
      {"blob:http://127.0.0.1:8000/4f1c", main, false, deny, false, "zembro://localhost/app", true},
      {"data:text/csv,a%2Cb", main, false, deny, false, "zembro://localhost/app", true},
      {"data:application/octet-stream;base64,SGVsbG8=", main, false, deny, false},
      {"data:text/html,x", main, false, deny, false, "about:blank"},
      // Outside links: to the system only when the user started them in the window itself.
      {"https://example.com/help", main, true, deny, true},
      {"https://example.com/auto", main, false, deny, false},
      {"https://example.com/framed", frame, true, deny, false},
      {"https://example.com/popup", popup, true, deny, true},
      {"tel:+254700000000", main, true, deny, true},
      {"mailto:a@example.com?attach=/etc/passwd", main, true, deny, false},
      {"file:///etc/passwd", main, true, deny, false},
      {"ftp://example.com/", main, true, deny, false},
      {"javascript:alert(1)", main, true, deny, false},
  };
  App app;
  // The recorder is shared by the whole process and its file only grows, so counting starts from
  // what it already holds.
  size_t expected = handler.received().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url + (c.kind == frame ? " (frame)" : c.kind == popup ? " (new window)" : ""));
    EXPECT_EQ(filter_navigation(app, {c.url, c.kind, c.gesture, c.source, c.link}), c.decision);
    // The handler runs as a separate process, so each opened address is waited for before the next
    // case starts. That keeps the record in table order and makes the last line the one of this
    // case.
    if (c.opened) {
      ++expected;
      const auto got = handler.wait_for(expected);
      // Stops the test on a missing address, because got.back() would otherwise read an older
      // entry or an empty list.
      ASSERT_EQ(got.size(), expected);
      EXPECT_EQ(got.back(), c.url);
    }
  }
  // Cases that must not open anything are not waited for; an address recorded in addition to the
  // expected ones shows up in this total.
  EXPECT_EQ(handler.received().size(), expected);
}

TEST(NavigationRule, SmokeModeLogsTheFirstTwelveNavigationsOfTheWindow) {
  // The process id keeps test runs that go on at the same time from sharing a log.
  const auto log = std::filesystem::temp_directory_path() / ("tellimoro-nav-" + std::to_string(::getpid()) + ".log");
  std::filesystem::remove(log);
  setenv("TELLIMORO_SMOKE", log.c_str(), 1);
  App app;
  // Each round sends a subframe navigation before the main frame one, 26 in all. If subframes were
  // logged or counted, the first line would name frame1 and the twelfth would not be p12. The
  // thirteenth main frame navigation is the one that must be left out.
  for (int i = 1; i <= 13; ++i) {
    filter_navigation(app, {"zembro://localhost/frame" + std::to_string(i), NavigationKind::subframe, false, ""});
    filter_navigation(app, {"zembro://localhost/p" + std::to_string(i), NavigationKind::main_frame, false, ""});
  }
  // Unset before the checks, since a failing ASSERT leaves the function at once and later tests
  // would then run in smoke mode.
  unsetenv("TELLIMORO_SMOKE");
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines.front(), "going to zembro://localhost/p1");
  EXPECT_EQ(lines.back(), "going to zembro://localhost/p12");
  std::filesystem::remove(log);
}

}  // namespace
}  // namespace tellimoro::app
