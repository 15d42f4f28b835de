/*
 * Checks load_bundle_asset and content_type against tables of cases. Builtin compresses small
 * files into an in-memory asset table, and the fixture lays out an active bundle folder on disk,
 * with links that stay inside it and links that lead out. The lookup test runs each path against
 * one source or the other and compares bytes and type, then tries an empty table, one without a
 * shell, and active folders that are linked or absent. The type test needs no files, only names
 * and leading bytes.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include "testing/files.h"
#include <unistd.h>

#include <deque>
#include <fstream>
#include <vector>

#include "ota/asset_lookup.h"

namespace tellimoro::ota {
namespace {

namespace fs = std::filesystem;
using tellimoro::testing::write;
using namespace std::string_literals;

// The s suffix builds the string with its full length; as a plain C string it would end at the
// first zero byte, after the 8-byte signature.
const std::string kPng = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s;
const std::string kIndex = "<!doctype html><title>built-in</title>";
const std::string kShell = "<!doctype html><title>shell</title>";

// A table of built-in files compressed the way the build embeds them.
class Builtin {
 public:
  explicit Builtin(std::vector<std::pair<std::string, std::string>> files) {
    // Puts the table in path order, so a test may list its files in any order.
    std::sort(files.begin(), files.end());
    for (auto& [path, raw] : files) {
      std::string packed(BrotliEncoderMaxCompressedSize(raw.size()) + 16, '\0');
      // Capacity on the way in, compressed size on the way out, hence the resize below.
      size_t n = packed.size();
      BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                            reinterpret_cast<const uint8_t*>(raw.data()), &n, reinterpret_cast<uint8_t*>(packed.data()));
      packed.resize(n);
      // The entry keeps the raw size of its original 20 characters while its data is no longer a
      // Brotli stream, so the lookup finds the path but cannot unpack it.
      if (path == "broken.js") packed = "not brotli at all";
      paths_.push_back(path);
      data_.push_back(std::move(packed));
      table_.push_back({paths_.back(), reinterpret_cast<const unsigned char*>(data_.back().data()),
                        data_.back().size(), raw.size()});
    }
  }
  BuiltinFiles files() const { return table_; }

 private:
  // Deques, because push_back leaves existing elements where they are. The table holds pointers
  // into data_, and a growing vector would move short strings along with their characters.
  std::deque<std::string> paths_, data_;
  std::vector<platform::EmbeddedAsset> table_;
};

class AssetLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart, and the removal below
    // clears what an earlier run with the same id left behind.
    root_ = fs::path(::testing::TempDir()) / ("lookup-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    active_ = root_ / "updates" / "b8";
    write(active_ / "index.html", "<!doctype html><title>b8</title>");
    write(active_ / "assets/x.js", "export const b8 = 1;");
    // A folder with a script's name, to show that an existing path is not enough and must be a
    // file.
    fs::create_directories(active_ / "assets/dir.js");
    // A relative target is resolved from the folder of the link, so this one stays inside b8.
    fs::create_symlink("assets/x.js", active_ / "alias.js");
    write(root_ / "secret.txt", "outside the bundle");
    // Two levels up from updates/b8 is root_, so this reaches the real secret.txt. The file has to
    // exist, or the lookup would fail merely because the link is broken.
    fs::create_symlink("../../secret.txt", active_ / "out.txt");
    fs::create_directories(root_ / "elsewhere");
    write(root_ / "elsewhere/s.txt", "outside too");
    // Here the link is a folder in the middle of the path: outdir/s.txt looks like a plain file
    // below the bundle.
    fs::create_symlink(root_ / "elsewhere", active_ / "outdir");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_, active_;
};

TEST_F(AssetLookup, FindsFilesInTheActiveFolderOrAmongTheBuiltInOnes) {
  // Several names exist in two forms so that the order of the lookup shows. "more" matches both
  // more.html and more/index.html and must give the first; "shop" has only the folder form.
  // assets/x.js is also in the active bundle with other content, which tells the two sources
  // apart.
  const Builtin builtin({{"index.html", kIndex},
                         {"app.html", kShell},
                         {"more.html", "<p>more</p>"},
                         {"more/index.html", "<p>more folder</p>"},
                         {"shop/index.html", "<p>shop folder</p>"},
                         {"assets/x.js", "export const builtin = 1;"},
                         {"assets/builtin-only.js", "export const only = 1;"},
                         {"broken.js", "damaged in the table"}});
  const std::optional<fs::path> none;
  struct Case {
    const char* what;
    bool active;
    std::string path;
    std::optional<std::string> bytes;  // nothing: not found
    std::string type;
  };
  // A built-in path without a match yields the shell, but a damaged entry yields nothing, and an
  // active bundle borrows neither the shell nor built-in files. In the last case the s suffix
  // keeps the text after the NUL; cut off there, the path would name the existing assets/x.js and
  // the case would prove nothing.
  const std::vector<Case> cases = {
      {"built-in file", false, "assets/x.js", "export const builtin = 1;", "text/javascript"},
      {"built-in .html key before folder index", false, "more", "<p>more</p>", "text/html"},
      {"built-in folder index", false, "shop", "<p>shop folder</p>", "text/html"},
      {"built-in client route: the shell, bytes decide", false, "sales/new", kShell, "text/html"},
      {"built-in shell by its own name", false, "app", kShell, "text/html"},
      {"built-in empty path", false, "", kIndex, "text/html"},
      {"built-in index.html", false, "index.html", kIndex, "text/html"},
      {"built-in slashes dropped", false, "/more/", "<p>more</p>", "text/html"},
      {"built-in missing script: the shell typed by the path", false, "assets/gone.js", kShell, "text/javascript"},
      {"built-in damaged entry", false, "broken.js", std::nullopt, ""},
      {"active file", true, "assets/x.js", "export const b8 = 1;", "text/javascript"},
      {"active index.html", true, "index.html", "<!doctype html><title>b8</title>", "text/html"},
      {"active lacks a built-in script", true, "assets/builtin-only.js", std::nullopt, ""},
      {"active has no fall-backs", true, "more", std::nullopt, ""},
      {"active path naming a folder", true, "assets/dir.js", std::nullopt, ""},
      {"active link inside the bundle", true, "alias.js", "export const b8 = 1;", "text/javascript"},
      {"active link to a file outside", true, "out.txt", std::nullopt, ""},
      {"active link to a folder outside", true, "outdir/s.txt", std::nullopt, ""},
      {"NUL in the path", true, "assets/x.js\0.png"s, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = load_bundle_asset(builtin.files(), c.active ? std::optional(active_) : none, c.path);
    ASSERT_EQ(got.has_value(), c.bytes.has_value());
    // Both sides are empty here, so the type given for a case that finds nothing is never
    // compared.
    if (!got) continue;
    EXPECT_EQ(got->bytes, *c.bytes);
    EXPECT_EQ(got->mime_type, c.type);
  }

  // With an empty table there is no shell or index to fall back on. The temporary Builtin lives
  // until the end of the full expression, so its data outlasts the call.
  EXPECT_FALSE(load_bundle_asset(Builtin({}).files(), none, "index.html"));
  // Built-in files from before the shell: a client route gets index.html.
  const auto older = load_bundle_asset(Builtin({{"index.html", kIndex}}).files(), none, "sales/new");
  ASSERT_TRUE(older);
  EXPECT_EQ(older->bytes, kIndex);
  // The active folder itself a link to a folder outside the store: nothing is served from it.
  fs::create_directory_symlink(root_ / "elsewhere", root_ / "updates/b9");
  // Gives the linked folder an index.html, so the refusals below come from the link and not from
  // an absent file; s.txt is there from SetUp.
  write(root_ / "elsewhere/index.html", "<!doctype html>outside");
  EXPECT_FALSE(load_bundle_asset(builtin.files(), root_ / "updates/b9", "index.html"));
  EXPECT_FALSE(load_bundle_asset(builtin.files(), root_ / "updates/b9", "s.txt"));
  // An active folder that does not exist gives nothing, although the built-in table has an
  // index.html.
  EXPECT_FALSE(load_bundle_asset(builtin.files(), root_ / "updates/gone", "index.html"));
}

TEST(ContentType, ExtensionTableThenSignatureThenFallBack) {
  struct Case {
    // std::string members keep zero bytes in the samples that carry the s suffix.
    std::string path, bytes, type;
  };
  // Names with a known text extension ignore the bytes, and letter case does not matter. "page"
  // has no extension and is recognised by its content. When nothing matches, "notes" without a dot
  // gives application/octet-stream but "notes.dat" gives text/html; "v1.2/readme" follows the
  // latter because the text after its last dot is "2/readme". The mp4 literal is split after \x20
  // because the f of ftyp would otherwise be read as another hexadecimal digit.
  const std::vector<Case> cases = {
      {"a.css", "", "text/css"},
      {"a.less", "", "text/css"},
      {"a.sass", "", "text/css"},
      {"a.styl", "", "text/css"},
      {"a.csv", "", "text/csv"},
      {"a.html", "", "text/html"},
      {"a.js", "", "text/javascript"},
      {"A.MJS", "", "text/javascript"},
      {"bundle.json", "", "application/json"},
      {"a.jsonld", "", "application/ld+json"},
      {"a.svg", "", "image/svg+xml"},
      {"robots.txt", "", "text/plain"},
      {"style.css", kPng, "text/css"},  // the table does not look at the bytes
      {"icon.png", kPng, "image/png"},
      {"ICON.PNG", kPng, "image/png"},
      {"photo.jpg", "\xff\xd8\xff\xe0\0\x10JFIF"s, "image/jpeg"},
      {"a.gif", "GIF89a....", "image/gif"},
      {"a.webp", "RIFF\x10\0\0\0WEBPVP8 "s, "image/webp"},
      {"favicon.ico", "\0\0\1\0\1\0\x10\x10"s, "image/vnd.microsoft.icon"},
      {"favicon.ico", "no icon here", "image/vnd.microsoft.icon"},
      {"font.woff", "wOFF\0\1\0\0"s, "application/font-woff"},
      {"font.woff2", "wOF2\0\1\0\0"s, "application/font-woff"},
      {"font.ttf", "\0\1\0\0\0\x10"s, "application/font-sfnt"},
      {"font.otf", "OTTO\0\x10"s, "application/font-sfnt"},
      {"zxing.wasm", "\0asm\1\0\0\0"s, "application/wasm"},
      {"clip.mp4", "\0\0\0\x20" "ftypisom\0\0\2\0"s, "video/mp4"},
      {"clip.mp4", "not a film", "video/mp4"},
      {"clip.webm", "\x1a\x45\xdf\xa3\x01"s, "video/webm"},
      {"a.zip", "PK\3\4\x14\0"s, "application/zip"},
      {"a.pdf", "%PDF-1.7\n", "application/pdf"},
      {"page", "  \n<!DOCTYPE HTML>\n<html>", "text/html"},
      {"feed", "<?xml version=\"1.0\"?><rss/>", "text/xml"},
      {"data.bin", "plain words", "application/octet-stream"},
      {"a.rtf", "{\\rtf1\\ansi}", "application/rtf"},
      {"notes", "plain words", "application/octet-stream"},
      {"notes.dat", "plain words", "text/html"},
      {"manifest.webmanifest", "{\"name\":\"Tellimoro\"}", "text/html"},
      {"v1.2/readme", "plain words", "text/html"},  // the last dot counts, also in a folder name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(content_type(c.path, c.bytes), c.type);
  }
}

}  // namespace
}  // namespace tellimoro::ota
