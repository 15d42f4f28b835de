/*
 * Checks the way from archive bytes to a finished bundle folder. make_zip builds an archive in
 * memory, install_bundle compares its digest and unpacks it, and the tests compare a listing of
 * the store with what it held before or should hold now. Refused archives must leave the store
 * unchanged, and accepted ones must give the exact files and sizes. Two tests run an install
 * against a second thread that reads or prunes the same store. The InstallRules tests call the
 * helpers for Base64, staging names and entry paths directly and need no folder.
 */
#include <gtest/gtest.h>

#include "testing/files.h"
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "ota/install.h"
#include "ota/tests/zip_writer.h"

// Designated initialisers leave the other fields at their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tellimoro::ota {
namespace {

namespace fs = std::filesystem;
using tellimoro::testing::write;
using testing::ZipEntry;
using testing::make_zip;

// Every path below `dir` with its size (folders marked by a slash), to compare before and after.
std::vector<std::string> tree(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const auto rel = fs::relative(e.path(), dir).string();
    // A two-byte app.js is listed as "app.js 2". Sizes show added, lost or cut files, but not a
    // change that keeps the length.
    out.push_back(e.is_directory() ? rel + "/" : rel + " " + std::to_string(e.file_size()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

class TempStore : public ::testing::Test {
 protected:
  // The store sits one level below root_, so that a file written outside it still lands inside the
  // temporary folder, where a test can look for it and TearDown removes it.
  void SetUp() override {
    std::string tmpl = (fs::path(::testing::TempDir()) / "install-XXXXXX").string();
    root_ = ::mkdtemp(tmpl.data());
    updates_ = root_ / "updates";
    fs::create_directories(updates_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // The digest is taken from the same bytes, so an error from here is never a checksum mismatch.
  // An empty result means success, which is why the tests read ASSERT_FALSE(install(...)).
  std::optional<InstallError> install(const std::string& archive, const std::string& id) {
    return install_bundle(archive, sha256_hex(archive), updates_ / id);
  }

  fs::path root_, updates_;
};

ZipEntry file(std::string name, std::string data) { return ZipEntry{.name = std::move(name), .data = std::move(data)}; }
// The text is 36 bytes long, the number that the expected listings give for index.html.
ZipEntry index_html() { return file("index.html", "<!doctype html><title>bundle</title>"); }

// A stored entry whose bytes can be found and bent inside the archive.
std::string with_byte_changed(std::string archive, std::string_view find, std::string_view replace) {
  // The replacement must be as long as the text it covers, or the offsets stored in the archive
  // would no longer fit. The exception stops a case from passing with an archive that was never
  // changed.
  const auto at = archive.find(find);
  if (at == std::string::npos) throw std::runtime_error("marker not found");
  archive.replace(at, replace.size(), replace);
  return archive;
}

// The index counts as one of the n entries, so many_entries(3) holds index.html, f/1.txt and
// f/2.txt, and the highest number is n - 1.
std::vector<ZipEntry> many_entries(std::size_t n) {
  std::vector<ZipEntry> entries{index_html()};
  for (std::size_t i = 1; i < n; ++i) entries.push_back(file("f/" + std::to_string(i) + ".txt", "x"));
  return entries;
}

// The unpacked-size limit is met with one highly compressible entry, not with slow test files.
const std::string& over_size_limit() {
  // big.bin alone is exactly at the limit, and the 36 bytes of index.html take the sum over it.
  // The archive is static, so it is built once, on first use.
  static const std::string archive = make_zip({index_html(), {.name = "big.bin", .zeros = kMaxBundleBytes}});
  return archive;
}

// One refused archive and its expected error. The archive is a function, so it is built when its
// case runs and the large ones are not all in memory together. wrong_digest hands the installer
// the digest of other bytes.
struct Hostile {
  const char* what;
  std::function<std::string()> archive;
  InstallError error;
  bool wrong_digest = false;
};

TEST_F(TempStore, HostileArchivesGiveTheirTokenAndLeaveTheStoreAsItWas) {
  const std::string good = make_zip({index_html(), file("app.js", "console.log(1)")});
  // Rows about one bad entry put a good index.html beside it, so the refusal cannot come from a
  // missing index. Names are tried with both kinds of slash, since a backslash counts as a
  // separator too.
  const std::vector<Hostile> cases = {
      {"zip-slip name", [] { return make_zip({index_html(), file("../evil.txt", "x")}); }, InstallError::bad_zip},
      {"zip-slip through a folder", [] { return make_zip({index_html(), file("a/../../evil.txt", "x")}); },
       InstallError::bad_zip},
      {"zip-slip with backslashes", [] { return make_zip({index_html(), file("a\\..\\..\\evil.txt", "x")}); },
       InstallError::bad_zip},
      {"absolute path", [] { return make_zip({index_html(), file("/tmp/evil.txt", "x")}); }, InstallError::bad_zip},
      {"absolute Windows path", [] { return make_zip({index_html(), file("\\evil.txt", "x")}); },
       InstallError::bad_zip},
      {"drive prefix", [] { return make_zip({index_html(), file("C:evil.txt", "x")}); }, InstallError::bad_zip},
      {"NUL in a name", [] { return make_zip({index_html(), file(std::string("a\0b.txt", 7), "x")}); },
       InstallError::bad_zip},
      {"symlink entry",
       [] {
         ZipEntry link = file("link", "/etc/passwd");
         // A ZIP archive stores a symlink as an entry whose data is the target path. Only the file
         // type in the Unix mode tells it from a text file.
         link.unix_mode = S_IFLNK | 0777;
         return make_zip({index_html(), link});
       },
       InstallError::bad_zip},
      {"encrypted entry",
       [] {
         ZipEntry secret = file("secret.txt", "x");
         // Bit 0 of the flags marks an encrypted entry. The data itself is plain, so the flag
         // alone has to cause the refusal.
         secret.flags = 1;
         return make_zip({index_html(), secret});
       },
       InstallError::bad_zip},
      {"other compression method",
       [] {
         ZipEntry e = file("a.txt", "x");
         e.method = 12;  // bzip2
         return make_zip({index_html(), e});
       },
       InstallError::bad_zip},
      {"wrong CRC-32",
       [] {
         ZipEntry e = file("a.txt", "MARKER-DATA");
         // Stored without compression, the marker can be found in the archive as it is. The
         // changed byte leaves the recorded CRC-32 and all lengths as they were, so only the CRC
         // check can notice it.
         e.deflate = false;
         return with_byte_changed(make_zip({index_html(), e}), "MARKER-DATA", "MARKER-DAT!");
       },
       InstallError::bad_zip},
      {"truncated file", [good] { return good.substr(0, good.size() / 2); }, InstallError::bad_zip},
      {"not an archive", [] { return std::string("<!doctype html>"); }, InstallError::bad_zip},
      {"index.html only below the root",
       [] { return make_zip({file("web/index.html", "x")}); }, InstallError::bad_zip},
      {"only folders", [] { return make_zip({file("css/", ""), file("js/", "")}); }, InstallError::bad_zip},
      {"index.html is a folder", [] { return make_zip({file("index.html/", "")}); }, InstallError::bad_zip},
      {"5,001 entries", [] { return make_zip(many_entries(5001)); }, InstallError::too_big},
      {"more than 209,715,200 unpacked bytes",
       [] { return make_zip({index_html(), {.name = "big.bin", .zeros = kMaxBundleBytes - 100}, file("x", std::string(200, 'x'))}); },
       InstallError::too_big},
      {"one entry over 209,715,200 bytes", [] { return over_size_limit(); }, InstallError::too_big},
      {"wrong checksum", [good] { return good; }, InstallError::checksum, true},
  };

  write(updates_ / "ota.json", R"({"app_code":486179,"current":"b7"})");
  // Puts a working bundle beside the state file before the listing is taken, so a refused install
  // has something to damage.
  ASSERT_FALSE(install(good, "b7"));
  const auto before = tree(updates_);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string archive = c.archive();
    // The digest of the archive plus one byte is well formed but belongs to other data, which
    // tests the comparison and not the format check.
    const std::string digest = c.wrong_digest ? sha256_hex(archive + "!") : sha256_hex(archive);
    const auto error = install_bundle(archive, digest, updates_ / "b8");
    ASSERT_TRUE(error.has_value());
    // Compared as tokens, so that a failure prints a readable word.
    EXPECT_EQ(install_error_token(*error), install_error_token(c.error));
    // This covers a stray file in the store as well as a leftover b8 or b8.part. The next line
    // looks one level higher.
    EXPECT_EQ(tree(updates_), before);
    EXPECT_FALSE(fs::exists(root_ / "evil.txt"));
  }
}

TEST_F(TempStore, ArchivesWithinTheLimitsAreUnpackedWhole) {
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
    testing::ZipOptions options;
    std::vector<std::string> files;  // expected tree of the bundle folder
  };
  ZipEntry stored = index_html();
  stored.deflate = false;
  ZipEntry cp437 = file("caf\x82.txt", "x");  // é in code page 437, no UTF-8 flag
  ZipEntry utf8 = file("caf\xc3\xa9.txt", "x");
  // Bit 11 says that the name is UTF-8. Without it the name is read in code page 437, where the
  // byte 0x82 is the same letter.
  utf8.flags = 1 << 11;
  // The expected lists are in the sorted order that tree() gives. In the last row both names turn
  // into the same UTF-8 path, so two entries leave a single file.
  const std::vector<Case> cases = {
      {"a single stored index.html", {stored}, {}, {"index.html 36"}},
      {"a name that climbs and comes back", {file("dir/../index.html", "abc")}, {}, {"index.html 3"}},
      {"folders, nested files and a dot segment",
       {file("assets/", ""), index_html(), file("./assets/app.js", "js"), file("a\\b.css", "css")},
       {},
       {"a/", "a/b.css 3", "assets/", "assets/app.js 2", "index.html 36"}},
      {"ZIP64 records", {index_html(), file("app.js", "js")}, {.zip64 = true}, {"app.js 2", "index.html 36"}},
      {"names in code page 437 and in UTF-8", {index_html(), cp437, utf8}, {},
       {"caf\xc3\xa9.txt 1", "index.html 36"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string archive = make_zip(c.entries, c.options);
    // All cases install over the same b9, so an exact listing also shows that nothing of the case
    // before is left.
    ASSERT_FALSE(install(archive, "b9"));
    EXPECT_EQ(tree(updates_ / "b9"), c.files);
    EXPECT_FALSE(fs::exists(updates_ / "b9.part"));
  }
}

TEST_F(TempStore, LimitsAreInclusive) {
  // 5,000 entries including the index pass, while 5,001 are refused in the table above.
  ASSERT_FALSE(install(make_zip(many_entries(5000)), "five-thousand"));
  EXPECT_TRUE(fs::is_regular_file(updates_ / "five-thousand/f/4999.txt"));

  const std::string index = "<!doctype html>";
  // The index has 15 bytes and big.bin has the limit minus 15, so the sum is exactly
  // kMaxBundleBytes.
  const auto exact = make_zip({file("index.html", index), {.name = "big.bin", .zeros = kMaxBundleBytes - index.size()}});
  ASSERT_FALSE(install(exact, "exact"));
  EXPECT_EQ(fs::file_size(updates_ / "exact/big.bin"), kMaxBundleBytes - index.size());
}

TEST_F(TempStore, DigestIsComparedTrimmedAndInAnyCase) {
  const std::string archive = make_zip({index_html()});
  std::string upper = sha256_hex(archive);
  // toupper is undefined for negative values, hence the cast to unsigned char first.
  for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_FALSE(install_bundle(archive, "  " + upper + "\n", updates_ / "b1"));
  // The first 63 digits are right, but a shortened digest must not pass as a match.
  EXPECT_EQ(install_bundle(archive, sha256_hex(archive).substr(0, 63), updates_ / "b2"), InstallError::checksum);
  // The other tests use sha256_hex to make the digests they expect to match. This fixed value, the
  // digest of no bytes, checks the function itself.
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST_F(TempStore, ReinstallReplacesTheFolderAndClearsLeftovers) {
  ASSERT_FALSE(install(make_zip({index_html(), file("old.js", "old")}), "1.2.3"));
  write(updates_ / "1.2.part/junk.txt", "from an install that died");  // the staging folder of 1.2.3

  ASSERT_FALSE(install(make_zip({file("index.html", "new"), file("new.js", "new")}), "1.2.3"));
  // old.js, the junk file and the staging folder are all gone: a reinstall replaces the folder and
  // does not merge into it.
  EXPECT_EQ(tree(updates_), (std::vector<std::string>{"1.2.3/", "1.2.3/index.html 3", "1.2.3/new.js 3"}));
}

TEST_F(TempStore, ServedBundleNeverDisappearsWhileItIsReinstalled) {
  ASSERT_FALSE(install(make_zip({index_html()}), "live"));
  // 300 entries make each unpacking last longer, so the reader gets many looks at the live folder
  // while a reinstall is under way.
  const std::string archive = make_zip(many_entries(300));
  std::atomic<bool> done = false, missing = false;
  // Polls the index without a pause until told to stop. One failed look is enough to set missing,
  // and nothing sets it back.
  std::thread reader([&] {
    while (!done) {
      if (!fs::is_regular_file(updates_ / "live/index.html")) missing = true;
    }
  });
  for (int i = 0; i < 20; ++i) ASSERT_FALSE(install(archive, "live"));
  // Must come before the join, as the reader loops until it sees the flag.
  done = true;
  reader.join();
  EXPECT_FALSE(missing) << "the live bundle's index.html was missing during a reinstall";
}

TEST_F(TempStore, PrunesLeaveInstallsInFlightAndJustInstalledBundlesAlone) {
  // Many small files keep the install running while the main thread prunes again and again with an
  // empty list of names to keep. Without protection the staging folder would be removed under the
  // installer.
  const std::string archive = make_zip(many_entries(1500));
  std::atomic<bool> done = false;
  std::optional<InstallError> error;
  std::thread installer([&] {
    // The result is stored before done is set, and the main thread reads it only after the join.
    error = install(archive, "b9");
    done = true;
  });
  while (!done) prune_keeping_installs(updates_, {});
  installer.join();
  ASSERT_FALSE(error) << install_error_token(*error);
  EXPECT_TRUE(fs::is_regular_file(updates_ / "b9/f/1499.txt"));

  prune_keeping_installs(updates_, {});
  EXPECT_TRUE(fs::exists(updates_ / "b9")) << "installed and not yet queued";
  // Ends the protection of a new install. From here a prune keeps b9 only if its caller names it.
  release_installed(updates_, "b9");
  prune_keeping_installs(updates_, {});
  EXPECT_FALSE(fs::exists(updates_ / "b9"));

  ASSERT_FALSE(install(make_zip({index_html()}), "b10"));
  release_all_installed(updates_);
  // b10 was released with all the others and is not in the list, so it goes. Naming b7, which has
  // no folder, does no harm.
  prune_keeping_installs(updates_, {"b7"});
  EXPECT_FALSE(fs::exists(updates_ / "b10"));
}

TEST(InstallRules, Base64IsStrict) {
  struct Case {
    std::string text;
    std::optional<std::string> bytes;
  };
  // An empty text is valid and gives zero bytes, which is not the same as the empty optional of a
  // refusal. In "QR==" the second character is 17, binary 010001. Its first two bits finish the
  // byte "A" and the other four must be zero, but are 0001. "QQ==" ends in 010000 and passes.
  const std::vector<Case> cases = {
      {"", std::string()},
      {"QQ==", std::string("A")},
      {"QUI=", std::string("AB")},
      {"QUJD", std::string("ABC")},
      {"+/+/", std::string("\xfb\xff\xbf", 3)},
      {"QR==", std::nullopt},   // bits after the data
      {"QUJ=", std::nullopt},
      {"QQ", std::nullopt},     // no padding
      {"QQ=", std::nullopt},
      {"Q===", std::nullopt},
      {"QQ==QUJD", std::nullopt},  // padding inside
      {"QU I=", std::nullopt},
      {"QUJD\n", std::nullopt},
      {"QUJ-", std::nullopt},   // the URL alphabet
      {"QUJ_", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_base64(c.text), c.bytes) << c.text;
}

TEST(InstallRules, StagingFolderReplacesTheExtension) {
  // Only the part from the last dot is replaced, and an id without a dot gets the ending added.
  // The reinstall test above relies on this when it places junk in 1.2.part.
  EXPECT_EQ(staging_name("1.2.3"), "1.2.part");
  EXPECT_EQ(staging_name("2026.1"), "2026.part");
  EXPECT_EQ(staging_name("b7"), "b7.part");
  EXPECT_EQ(staging_name("a."), "a.part");
  EXPECT_EQ(staging_name("x_y-z"), "x_y-z.part");
}

TEST(InstallRules, EntryNamesStayBelowTheRoot) {
  // An empty optional means refused, while an empty string means that the name leads to the root
  // itself, as "a/.." does. A ".." takes back the part before it: "a/../b" gives "b", but the
  // second one in "a/../../b" has nothing left to take back. Dots that stand alone, doubled
  // slashes and a slash at the end vanish.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"index.html", "index.html"},
      {"a/b/c.js", "a/b/c.js"},
      {"a\\b.js", "a/b.js"},
      {"a/../b", "b"},
      {"./a//b/", "a/b"},
      {"a/..", ""},
      {"..", std::nullopt},
      {"../a", std::nullopt},
      {"a/../../b", std::nullopt},
      {"a\\..\\..\\b", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"\\\\server\\share\\x", std::nullopt},
      {"C:\\x", std::nullopt},
      {"c:x", std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
      {"...", "..."},  // only ".." climbs
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(safe_entry_path(name), path) << name;
}

}  // namespace
}  // namespace tellimoro::ota
