/*
 * Exercises serve_app_asset, from the address of a request to status, headers and body, against a
 * store of small bundles written to a temporary folder. The fixture builds the store anew for each
 * test and starts with b1 as the current bundle; make_current switches to another one or to the
 * files built into the program. Cache-Control is part of the expected result because it shows how
 * an answer came about: no-cache for a file the lookup returned, no-store for a page served in
 * place of one.
 */
#include <gtest/gtest.h>

#include "testing/files.h"
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "embedded_assets.h"
#include "main/app.h"
#include "main/interface_hooks.h"
#include "main/smoke.h"

namespace tellimoro::app {
namespace {

namespace fs = std::filesystem;
using tellimoro::testing::write;
using Headers = std::vector<std::pair<std::string, std::string>>;

// The texts differ so that a body alone tells the landing page from the shell. b3 reuses the first
// one as its index.html.
const std::string kB1Index = "<!doctype html><title>b1</title>";
const std::string kB3Shell = "<!doctype html><title>b3 shell</title>";

// A file that is missing or cannot be decompressed gives an empty string, so a test that compares
// with the result should first make sure it is not empty.
std::string builtin_file(const char* path) {
  const auto* file = platform::find_embedded_asset(path);
  return file ? platform::decompress_asset(*file).value_or("") : "";
}
std::string builtin_index() { return builtin_file("index.html"); }
std::string builtin_shell() { return builtin_file("app.html"); }

// Sets the log through a made-up command line, as a real start would. With an empty path the
// argument count is 1, so the --smoke argument is not part of what is remembered and smoke mode is
// off.
void set_smoke_log(const std::string& path) {
  std::string arg = "--smoke=" + path;
  char prog[] = "tellimoro";
  char* argv[] = {prog, arg.data()};
  remember_command_line(path.empty() ? 1 : 2, argv);
}

// The odd file names in b1 exist on purpose: when a request for one of them gets the index
// instead, the path was refused and not merely absent.
class Scheme : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("TELLIMORO_SMOKE");
    // Clears what an earlier test may have remembered, since the command line is kept outside the
    // App.
    set_smoke_log("");
    root_ = fs::path(::testing::TempDir()) / ("scheme-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    const fs::path updates = root_ / "updates";
    const fs::path b1 = updates / "b1";
    write(b1 / "index.html", kB1Index);
    write(b1 / "assets/x.js", "export const x = 1;");
    write(b1 / "assets/index-x.js", "export const index = 1;");
    // Asked for as "%41pp", which shows that escapes are decoded. It is also the file that
    // "App%00.js" would reach if the name were cut at the NUL.
    write(b1 / "App", "the file App");
    // Asked for as "%2541", which decodes once to "%41". Decoding a second time would look for a
    // file named "A".
    write(b1 / "%41", "percent four one");
    // This name and the next two hold a percent sign without two hex digits after it; such a sign
    // stays in the path as it is.
    write(b1 / "%4", "percent four");
    write(b1 / "50%", "fifty percent");
    write(b1 / "%zz", "percent zz");
    write(b1 / "\xc3\xa9.js", "e acute");
    // The bytes are U+FFFD in UTF-8. A request for "%FF.js" ends here, because a byte that is not
    // valid UTF-8 is replaced by that character.
    write(b1 / "\xef\xbf\xbd.js", "replacement character");
    write(b1 / "a\\b", "backslash name");
    write(b1 / "C:/x", "drive name");
    fs::create_directories(b1 / "folder");
    write(root_ / "secret.txt", "outside the bundle");
    // The target is relative to b1, so two steps up lead from updates/b1 to root_, where
    // secret.txt lies outside the store of bundles.
    fs::create_symlink("../../secret.txt", b1 / "out.txt");
    write(updates / "b2" / "a.js", "b2 without index");
    write(updates / "b3" / "index.html", kB1Index);
    write(updates / "b3" / "app.html", kB3Shell);
    // Lies next to the bundle folders, which makes it the file that "%2e%2e/ota.json" would reach
    // if the path could climb out of b1.
    write(updates / "ota.json", "{}");
    app_.data_dir = root_;
    ota::Notes notes;
    notes.app_code = 486179;
    notes.current = "b1";
    app_.ota = std::make_shared<ota::Ota>(updates, notes);
  }
  void TearDown() override {
    // Turns logging off before the folder that holds the log is removed, so the next test does not
    // inherit it.
    set_smoke_log("");
    fs::remove_all(root_);
  }
  // Changes the id under the lock, which is held to the end of the statement. std::nullopt selects
  // the built-in files.
  void make_current(std::optional<std::string> id) { ota::lock_ota(*app_.ota)->current = std::move(id); }

  fs::path root_;
  App app_;
};

TEST_F(Scheme, AnswersEachRequestFromTheActiveBundle) {
  const Headers none;
  // Headers are compared as a list, so their order counts too: Content-Type first, then
  // Cache-Control.
  const auto ok = [](const char* type, const char* cache) { return Headers{{"Content-Type", type}, {"Cache-Control", cache}}; };
  struct Case {
    const char* uri;
    int status;
    Headers headers;
    std::string body;
  };
  const Headers js = ok("text/javascript", "no-cache"), index = ok("text/html", "no-store");
  // The same index page appears with both cache values: no-cache when asked for by name, no-store
  // when it stands in for another path. "assets/../index.html" gets no-store although it would end
  // at a real file, because a path with ".." is refused before it is resolved. Doubled slashes and
  // "." are only dropped, and a query or fragment does not take part in the lookup.
  const std::vector<Case> cases = {
      {"zembro://localhost/assets/index-x.js?v=2", 200, js, "export const index = 1;"},
      {"zembro://localhost/assets/x.js#top", 200, js, "export const x = 1;"},
      {"zembro://localhost/assets//x.js", 200, js, "export const x = 1;"},
      {"zembro://localhost/./assets/x.js", 200, js, "export const x = 1;"},
      {"zembro://localhost/index.html", 200, ok("text/html", "no-cache"), kB1Index},
      {"zembro://localhost/app", 200, index, kB1Index},  // no app, app.html or app/index.html here
      {"zembro://localhost/", 200, index, kB1Index},
      {"zembro://localhost", 200, index, kB1Index},
      {"zembro://localhost/./", 200, index, kB1Index},
      {"zembro://localhost/assets/../index.html", 200, index, kB1Index},
      {"zembro://localhost/a\\b", 200, index, kB1Index},
      {"zembro://localhost/a%5Cb", 200, index, kB1Index},
      {"zembro://localhost/C:/x", 200, index, kB1Index},
      {"zembro://localhost/%2e%2e/ota.json", 200, index, kB1Index},
      {"zembro://localhost/%2E%2E/secret.txt", 200, index, kB1Index},
      {"zembro://localhost/App%00.js", 200, index, kB1Index},  // never cut short to App
      {"zembro://localhost/%41pp", 200, ok("application/octet-stream", "no-cache"), "the file App"},
      {"zembro://localhost/%2541", 200, ok("application/octet-stream", "no-cache"), "percent four one"},
      {"zembro://localhost/%4", 200, ok("application/octet-stream", "no-cache"), "percent four"},
      {"zembro://localhost/50%", 200, ok("application/octet-stream", "no-cache"), "fifty percent"},
      {"zembro://localhost/%zz", 200, ok("application/octet-stream", "no-cache"), "percent zz"},
      {"zembro://localhost/%C3%A9.js", 200, js, "e acute"},
      {"zembro://localhost/%FF.js", 200, js, "replacement character"},
      {"zembro://localhost/folder", 200, index, kB1Index},
      {"zembro://localhost/out.txt", 200, index, kB1Index},  // a link out of the bundle
      {"zembro://localhost/missing.js", 200, index, kB1Index},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    const auto r = serve_app_asset(app_, c.uri);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.headers, c.headers);
    EXPECT_EQ(r.body, c.body);
  }
}

TEST_F(Scheme, PathsWithoutAFileGetTheShellOfABundleThatHasOne) {
  make_current("b3");
  const Headers stored = {{"Content-Type", "text/html"}, {"Cache-Control", "no-store"}};
  for (const char* uri : {"zembro://localhost/app", "zembro://localhost/customers/c1", "zembro://localhost/guides/unknown",
                          "zembro://localhost/", "zembro://localhost/%2e%2e/ota.json"}) {
    SCOPED_TRACE(uri);
    const auto r = serve_app_asset(app_, uri);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.headers, stored);
    EXPECT_EQ(r.body, kB3Shell);
  }
  // The landing page is still its own file.
  EXPECT_EQ(serve_app_asset(app_, "zembro://localhost/index.html").body, kB1Index);
}

// b2 has neither app.html nor index.html, so nothing can stand in for a missing file. The file it
// does have is still served.
TEST_F(Scheme, BundleWithoutIndexGivesNotFoundWithoutHeaders) {
  make_current("b2");
  const auto r = serve_app_asset(app_, "zembro://localhost/nothing.js");
  EXPECT_EQ(r.status, 404);
  EXPECT_TRUE(r.headers.empty());
  EXPECT_EQ(r.body, "Not found");
  EXPECT_EQ(serve_app_asset(app_, "zembro://localhost/a.js").body, "b2 without index");
}

TEST_F(Scheme, BuiltInBundleFallsBackInsideTheLookup) {
  make_current(std::nullopt);
  // Paths without a file of their own get the shell: index.html is the English landing page.
  const std::string index = builtin_shell();
  ASSERT_FALSE(index.empty());
  // If both pages were the same, the body checks below could not tell which of them was served.
  ASSERT_NE(index, builtin_index());
  EXPECT_NE(index.find(R"(<meta name="robots" content="noindex, nofollow")"), std::string::npos);
  // Expected where the lookup itself finds the page: "app" becomes app.html, and "sales/new" runs
  // through its own candidates and ends at the shell. To the caller that is a found file, hence
  // no-cache.
  const Headers cached = {{"Content-Type", "text/html"}, {"Cache-Control", "no-cache"}};
  // Expected where the root or a path with ".." is answered with the shell outside that lookup.
  const Headers stored = {{"Content-Type", "text/html"}, {"Cache-Control", "no-store"}};
  struct Case {
    const char* uri;
    Headers headers;
  };
  for (const Case& c : std::vector<Case>{{"zembro://localhost/app", cached},
                                         {"zembro://localhost/sales/new?x=1", cached},
                                         {"zembro://localhost/", stored},
                                         {"zembro://localhost", stored},
                                         {"zembro://localhost/assets/../ota.json", stored}}) {
    SCOPED_TRACE(c.uri);
    const auto r = serve_app_asset(app_, c.uri);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.headers, c.headers);
    EXPECT_EQ(r.body, index);
  }
  // Every built-in file is served under its own path.
  for (const auto& asset : platform::embedded_assets()) {
    // Entries without data count as missing in the lookup too, so they have no content to compare.
    if (!asset.data) continue;
    const auto r = serve_app_asset(app_, "zembro://localhost/" + std::string(asset.path));
    EXPECT_EQ(r.body, platform::decompress_asset(asset).value_or("?")) << asset.path;
    // Must hold before headers[1] is read.
    ASSERT_EQ(r.headers.size(), 2u) << asset.path;
    EXPECT_EQ(r.headers[1], (std::pair<std::string, std::string>{"Cache-Control", "no-cache"})) << asset.path;
  }
}

TEST_F(Scheme, ActiveFolderFollowsCurrentFromTheNextRequestOn) {
  const std::string uri = "zembro://localhost/index.html";
  EXPECT_EQ(serve_app_asset(app_, uri).body, kB1Index);
  make_current(std::nullopt);
  EXPECT_EQ(serve_app_asset(app_, uri).body, builtin_index());
  make_current("b1");
  EXPECT_EQ(serve_app_asset(app_, uri).body, kB1Index);
  // A script that only the built-in bundle has is not taken from it while a bundle is current.
  for (const auto& asset : platform::embedded_assets()) {
    // b1 has its own index.html, so that path would not be a fallback. The others are absent from
    // b1, and getting its index shows that the built-in table was not consulted.
    if (asset.data && asset.path != "index.html") {
      EXPECT_EQ(serve_app_asset(app_, "zembro://localhost/" + std::string(asset.path)).body, kB1Index);
    }
  }
}

TEST_F(Scheme, SmokeModeLogsTheFirstTwelveRequests) {
  // Outside smoke-test mode nothing is written and nothing is counted.
  for (int i = 0; i < 20; ++i) serve_app_asset(app_, "zembro://localhost/off");
  const std::string log = (root_ / "smoke.log").string();
  set_smoke_log(log);
  // The twenty requests before this ran without a log. Had they been counted, the limit of twelve
  // would be used up and none of these would be written; the thirteenth is the one too many.
  for (int i = 1; i <= 13; ++i) serve_app_asset(app_, "zembro://localhost/r" + std::to_string(i) + "?q=1");
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Stops here on a short log, since the loop below indexes twelve lines.
  ASSERT_EQ(lines.size(), 12u);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(lines[i - 1], "asked for zembro://localhost/r" + std::to_string(i) + "?q=1");
}

}  // namespace
}  // namespace tellimoro::app
