/*
 * Checks how the state record is read, reconciled with the bundle folders, saved and used for
 * pruning, all on real files. The fixture's start() runs these steps in order, and a large table
 * compares the ota.json it saves byte for byte and lists what is left in the store. Smaller tests
 * take one rule each: valid ids, what counts as a bundle, a state file of the wrong kind,
 * leftovers of broken saves, and the JSON text. The last test kills a writing process again and
 * again to show that ota.json holds one whole record.
 */
#include <gtest/gtest.h>

#include "testing/files.h"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <fcntl.h>
#include <fstream>
#include <future>
#include <random>
#include <sstream>

#include "ota/notes.h"

namespace tellimoro::ota {
namespace {

namespace fs = std::filesystem;
using tellimoro::testing::slurp;
using tellimoro::testing::write;
using namespace std::string_literals;

// The build that start() acts for. A state file with another app_code belongs to another build and
// is dropped.
constexpr std::uint64_t kAppCode = 486179;
// What a start saves when there is nothing to carry over. Key order and the lack of spaces matter,
// since the tests compare whole texts.
const std::string kFresh = R"({"app_code":486179,"current":null,"next":null,"last_good":null,"trial":false,"failed":[]})";

// The names in `updates`, folders marked with a trailing slash.
std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    // is_directory() follows links, so without the second test a link to a folder would be listed
    // as a folder.
    out.push_back(e.path().filename().string() + (e.is_directory() && !e.is_symlink() ? "/" : ""));
  }
  std::sort(out.begin(), out.end());
  return out;
}

class NotesOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart. Tests in one process share the name one
    // after the other, and removing it first clears what a crashed run with the same id left.
    root_ = fs::path(::testing::TempDir()) / ("notes-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    updates_ = root_ / "updates";
    fs::create_directories(updates_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // A bundle folder as an install leaves it, with its index.html.
  void bundle(const std::string& id) { write(updates_ / id / "index.html", "<!doctype html>" + id); }

  // The start's steps on the bundle store: read, reconcile, prune after a reset, save.
  Reconciled start() {
    // Reading never decides anything: a missing or unusable file comes back as notes that
    // reconcile_notes turns into a reset. It also needs the folder, to see which of the named
    // bundles exist.
    auto r = reconcile_notes(read_notes(updates_ / "ota.json"), kAppCode, updates_);
    Ota ota(updates_, r.notes);
    // A null list keeps no folder at all. Without a reset nothing is pruned, so folders that the
    // state does not name survive a normal start. The save comes last, so a start that stops in
    // between finds the old file and resets again.
    if (r.reset) prune_bundles(updates_, nullptr);
    save_notes(ota);
    return r;
  }

  fs::path root_, updates_;
};

TEST_F(NotesOnDisk, StartReconcilesTheStateFile) {
  // One start: the store before it, and the record and folders after it. bundles and left are
  // separate because a reset also deletes folders.
  struct Case {
    const char* what;
    std::vector<std::string> bundles;      // folders with index.html
    std::optional<std::string> file;       // ota.json before the start; nothing: no file
    bool reset;
    std::string saved;                     // ota.json after the start, byte for byte
    std::vector<std::string> left;         // what `updates` holds afterwards
  };
  // Shared by rows that differ in their input but must end in the same record.
  const std::string b8_current =
      R"({"app_code":486179,"current":"b8","next":null,"last_good":null,"trial":false,"failed":[]})";
  // A record is taken whole or not at all: one wrong type, repeated key, bad id or stray byte
  // drops even a valid current and empties the store. Missing keys just take their defaults. For a
  // valid record a failed trial is settled before next is looked at. With b8 on trial, b7 last
  // good and b9 next, b8 goes to failed, b7 becomes current, and then b9 is promoted on trial with
  // b7 still as last_good.
  const std::vector<Case> cases = {
      {"no file: leftover folders go", {"b7", "b8"}, std::nullopt, true, kFresh, {"ota.json"}},
      {"another build's file: the store is emptied", {"b8"},
       R"({"app_code":1,"current":"b8","next":null,"last_good":null,"trial":false,"failed":["b6"]})", true, kFresh,
       {"ota.json"}},
      {"only app_code: the rest defaults, nothing deleted", {"b7"}, R"({"app_code":486179})", false, kFresh,
       {"b7/", "ota.json"}},
      {"keys in any order, unknown ones skipped, white space around", {"b8"},
       " \n{\"x\":{\"current\":[1,{\"y\":null}]},\"current\":\"b8\",\"app_code\":486179,\"z\":-1.5}\n\t",
       false, b8_current, {"b8/", "ota.json"}},
      {"bad UTF-8", {"b8"}, "{\"app_code\":486179,\"current\":\"b8\",\"note\":\"\xc3\x28\"}", true, kFresh,
       {"ota.json"}},
      {"bad UTF-8 outside strings", {"b8"}, "{\"app_code\":486179,\"current\":\"b8\"}\xff", true, kFresh,
       {"ota.json"}},
      {"duplicate key", {"b8"}, R"({"app_code":486179,"current":"b8","current":"b8"})", true, kFresh, {"ota.json"}},
      {"app_code as a string", {"b8"}, R"({"app_code":"486179","current":"b8"})", true, kFresh, {"ota.json"}},
      {"app_code negative", {}, R"({"app_code":-486179})", true, kFresh, {"ota.json"}},
      {"app_code with a fraction", {}, R"({"app_code":486179.0})", true, kFresh, {"ota.json"}},
      {"a number inside failed", {"b8"}, R"({"app_code":486179,"current":"b8","failed":["b6",7]})", true, kFresh,
       {"ota.json"}},
      {"failed as a string", {}, R"({"app_code":486179,"failed":"b6"})", true, kFresh, {"ota.json"}},
      {"trial as a number", {}, R"({"app_code":486179,"trial":1})", true, kFresh, {"ota.json"}},
      {"current as a number", {}, R"({"app_code":486179,"current":8})", true, kFresh, {"ota.json"}},
      {"next as an object", {}, R"({"app_code":486179,"next":{}})", true, kFresh, {"ota.json"}},
      {"trailing text", {"b8"}, R"({"app_code":486179,"current":"b8"} x)", true, kFresh, {"ota.json"}},
      {"a second object", {"b8"}, R"({"app_code":486179,"current":"b8"}{})", true, kFresh, {"ota.json"}},
      {"not an object", {}, R"([486179])", true, kFresh, {"ota.json"}},
      {"empty file", {}, "", true, kFresh, {"ota.json"}},
      {"current leaving updates", {"b8"}, R"({"app_code":486179,"current":"../b8"})", true, kFresh, {"ota.json"}},
      {"last_good hidden", {"b8"}, R"({"app_code":486179,"current":"b8","last_good":".b7"})", true, kFresh,
       {"ota.json"}},
      {"next empty", {"b8"}, R"({"app_code":486179,"current":"b8","next":""})", true, kFresh, {"ota.json"}},
      {"a failed id with a slash", {"b8"}, R"({"app_code":486179,"current":"b8","failed":["a/b"]})", true, kFresh,
       {"ota.json"}},
      {"trial rollback to last_good", {"b7", "b8"},
       R"({"app_code":486179,"current":"b8","next":null,"last_good":"b7","trial":true,"failed":[]})", false,
       R"({"app_code":486179,"current":"b7","next":null,"last_good":"b7","trial":false,"failed":["b8"]})",
       {"b7/", "b8/", "ota.json"}},
      {"trial rollback records a failure once", {"b7", "b8"},
       R"({"app_code":486179,"current":"b8","next":null,"last_good":"b7","trial":true,"failed":["b8"]})", false,
       R"({"app_code":486179,"current":"b7","next":null,"last_good":"b7","trial":false,"failed":["b8"]})",
       {"b7/", "b8/", "ota.json"}},
      {"trial rollback to the built-in bundle", {"b8"},
       R"({"app_code":486179,"current":"b8","trial":true})", false,
       R"({"app_code":486179,"current":null,"next":null,"last_good":null,"trial":false,"failed":["b8"]})",
       {"b8/", "ota.json"}},
      {"next promoted, on trial", {"b8", "b9"},
       R"({"app_code":486179,"current":"b8","next":"b9","last_good":null,"trial":false,"failed":[]})", false,
       R"({"app_code":486179,"current":"b9","next":null,"last_good":null,"trial":true,"failed":[]})",
       {"b8/", "b9/", "ota.json"}},
      {"failed trial first, then next promoted", {"b7", "b8", "b9"},
       R"({"app_code":486179,"current":"b8","next":"b9","last_good":"b7","trial":true,"failed":[]})", false,
       R"({"app_code":486179,"current":"b9","next":null,"last_good":"b7","trial":true,"failed":["b8"]})",
       {"b7/", "b8/", "b9/", "ota.json"}},
      {"next that failed before is dropped", {"b8", "b9"},
       R"({"app_code":486179,"current":"b8","next":"b9","failed":["b9"]})", false,
       R"({"app_code":486179,"current":"b8","next":null,"last_good":null,"trial":false,"failed":["b9"]})",
       {"b8/", "b9/", "ota.json"}},
      {"next without index.html is dropped", {"b8"}, R"({"app_code":486179,"current":"b8","next":"b9"})", false,
       b8_current, {"b8/", "ota.json"}},
      {"missing last_good and current fall back to the built-in bundle", {},
       R"({"app_code":486179,"current":"b8","next":null,"last_good":"b7","trial":false,"failed":[]})", false, kFresh,
       {"ota.json"}},
      {"current gone falls back to last_good", {"b7"},
       R"({"app_code":486179,"current":"b8","last_good":"b7","failed":["b5","b6"]})", false,
       R"({"app_code":486179,"current":"b7","next":null,"last_good":"b7","trial":false,"failed":["b5","b6"]})",
       {"b7/", "ota.json"}},
      {"failed kept in order, unknown folders kept", {"b4"},
       R"({"app_code":486179,"failed":["b6","b5","b9"]})", false,
       R"({"app_code":486179,"current":null,"next":null,"last_good":null,"trial":false,"failed":["b6","b5","b9"]})",
       {"b4/", "ota.json"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the store, so that no folder or file of the previous case can change the result.
    fs::remove_all(updates_);
    fs::create_directories(updates_);
    for (const auto& b : c.bundles) bundle(b);
    // No value means that no file is written. The "empty file" row has a value, an empty text, and
    // does create one.
    if (c.file) write(updates_ / "ota.json", *c.file);
    const auto r = start();
    EXPECT_EQ(r.reset, c.reset);
    EXPECT_EQ(slurp(updates_ / "ota.json"), c.saved);
    EXPECT_EQ(listing(updates_), c.left);
  }
}

TEST_F(NotesOnDisk, CurrentWhoseIndexIsAFolderDoesNotExist) {
  bundle("b7");
  // The path b8/index.html exists but is a folder, so a check for mere existence would accept it.
  // b8 was not on trial, so the fallback to b7 does not add it to failed.
  fs::create_directories(updates_ / "b8" / "index.html");
  write(updates_ / "ota.json", R"({"app_code":486179,"current":"b8","last_good":"b7"})");
  start();
  EXPECT_EQ(slurp(updates_ / "ota.json"),
            R"({"app_code":486179,"current":"b7","next":null,"last_good":"b7","trial":false,"failed":[]})");
}

TEST(BundleId, FollowsTheRule) {
  // An accepted id comes back unchanged in the optional. 64 characters is the longest length
  // allowed, and the list below has 65.
  for (const std::string& ok : {"a"s, "b7"s, "1.0.0"s, "rc_2-x"s, "dev.486179"s, std::string(64, 'z'), "A-."s}) {
    EXPECT_EQ(is_valid_bundle_id(ok), ok) << ok;
  }
  // Ids that start with a dot or hold nothing but punctuation are refused. The s suffix keeps the
  // NUL inside the last string, which would otherwise end after "a". The split literal stops the
  // digit 1 from being read as part of the hex escape.
  for (const std::string& bad : {""s, ".a"s, "..."s, "_"s, "-"s, "_-"s, "a b"s, "a/b"s, "a\\b"s, "c:d"s,
                                "\xc3\xa9" "1"s, std::string(65, 'z'), "a\0b"s}) {
    EXPECT_FALSE(is_valid_bundle_id(bad)) << bad;
  }
}

TEST_F(NotesOnDisk, BundleExistsOnlyWithARegularIndex) {
  bundle("b7");
  fs::create_directories(updates_ / "b8" / "index.html");
  // b9 is a folder with a file in it but no index.html, and b6 has no folder at all.
  fs::create_directories(updates_ / "b9");
  write(updates_ / "b9" / "other.html", "x");
  EXPECT_TRUE(bundle_exists(updates_, "b7"));
  EXPECT_FALSE(bundle_exists(updates_, "b8"));
  EXPECT_FALSE(bundle_exists(updates_, "b9"));
  EXPECT_FALSE(bundle_exists(updates_, "b6"));
}

// A FIFO in place of the state file would wait for a writer for ever: the start reads it
// as no file and goes on.
TEST_F(NotesOnDisk, AStateFileThatIsNotARegularFileIsNoFile) {
  const fs::path file = updates_ / "ota.json";
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  // Read on another thread, because opening a FIFO for reading can block until a writer comes. The
  // future also waits for its thread when it is destroyed, so a stuck reader would hang the test
  // even after a failed check.
  auto reading = std::async(std::launch::async, [&] { return read_notes(file); });
  const bool done = reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!done) {  // let the old reader finish, so the test can end
    // Opening the other end releases a reader blocked in open, and closing it gives that reader
    // the end of the file.
    const int w = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    ::close(w);
  }
  ASSERT_TRUE(done) << "read_notes waited on a FIFO";
  // Default notes are also what a path with no file gives, so the start treats both alike.
  EXPECT_EQ(reading.get(), Notes{});
  fs::remove(file);
  fs::create_directories(file);  // a folder of that name
  EXPECT_EQ(read_notes(file), Notes{});
}

// A bundle folder that is a link to a folder elsewhere is no bundle: nothing outside the
// store is ever served as the interface.
TEST_F(NotesOnDisk, ABundleFolderThatIsALinkDoesNotExist) {
  // The target holds a proper index.html, so only the check for the link itself can refuse it.
  write(root_ / "elsewhere" / "index.html", "<!doctype html>not a bundle");
  fs::create_directory_symlink(root_ / "elsewhere", updates_ / "b8");
  bundle("b7");
  EXPECT_FALSE(bundle_exists(updates_, "b8"));
  write(updates_ / "ota.json", R"({"app_code":486179,"current":"b8","last_good":"b7"})");
  // A start must apply the same rule: current is b8, reached through the link, and it falls back
  // to b7.
  start();
  EXPECT_EQ(slurp(updates_ / "ota.json"),
            R"({"app_code":486179,"current":"b7","next":null,"last_good":"b7","trial":false,"failed":[]})");
}

TEST_F(NotesOnDisk, SavesCutShortByACrashAreRemovedAtStart) {
  write(updates_ / "ota.json", kFresh);
  // Names with two numbers after "ota.json.new." are unfinished saves and are removed whatever
  // they contain, even when empty. "ota.json.newer" begins alike but lacks the dot and numbers, so
  // it stays.
  write(updates_ / "ota.json.new.4242.0", "{\"app_code\":4");
  write(updates_ / "ota.json.new.77.3", "");
  write(updates_ / "ota.json.newer", "not a save of ours");
  bundle("b7");
  remove_stray_saves(updates_);
  EXPECT_EQ(listing(updates_), (std::vector<std::string>{"b7/", "ota.json", "ota.json.newer"}));
  // A store that does not exist yet is accepted without an exception.
  remove_stray_saves(root_ / "no-such-folder");
}

TEST_F(NotesOnDisk, PruneKeepsOnlyNamedFoldersAndNeverFiles) {
  for (const char* b : {"b7", "b8", "b8.part"}) bundle(b);
  write(updates_ / "ota.json", kFresh);
  write(updates_ / "ota.json.new", "left by a crash");
  // A link to a folder outside: the link goes, what it points at stays.
  write(root_ / "outside" / "keep.txt", "not ours");
  fs::create_directory_symlink(root_ / "outside", updates_ / "link");

  // Passed by pointer, so that "keep these" and "keep none", a null pointer, are told apart.
  // b8.part is not in the set and gets no special treatment here.
  const std::set<std::string> keep = {"b7"};
  prune_bundles(updates_, &keep);
  EXPECT_EQ(listing(updates_), (std::vector<std::string>{"b7/", "ota.json", "ota.json.new"}));
  EXPECT_TRUE(fs::exists(root_ / "outside" / "keep.txt"));

  // Even with nothing to keep, plain files stay. Unfinished saves are left to remove_stray_saves.
  prune_bundles(updates_, nullptr);
  EXPECT_EQ(listing(updates_), (std::vector<std::string>{"ota.json", "ota.json.new"}));

  prune_bundles(root_ / "no-such-folder", nullptr);  // nothing to list: nothing happens
}

TEST(NotesJson, FailedListIsSharedAndCompact) {
  Notes n;
  n.app_code = 486179;
  n.current = "b8";
  n.last_good = "b7";
  n.trial = true;
  n.failed = {"b6"};
  // Absent names are written as null and not left out, so the record has the same keys in the same
  // order whatever its state.
  EXPECT_EQ(notes_json(n), R"({"app_code":486179,"current":"b8","next":null,"last_good":"b7","trial":true,"failed":["b6"]})");
  // An empty list still gives brackets, so callers can put the text straight into a JSON object.
  EXPECT_EQ(write_failed_list({}), "[]");
  EXPECT_EQ(write_failed_list({"b5", "b6"}), R"(["b5","b6"])");
}

// A writer killed at any moment leaves ota.json holding the old or the new record, whole.
TEST_F(NotesOnDisk, KilledWriterLeavesOldOrNewRecord) {
  // The two records differ in length and content, so a file cut short or half overwritten matches
  // neither text.
  Notes a;
  a.app_code = kAppCode;
  Notes b = a;
  b.current = "b8";
  b.last_good = "b7";
  b.trial = true;
  for (int i = 0; i < 400; ++i) b.failed.push_back("failed-bundle-" + std::to_string(i));  // several pages long
  const std::string text_a = notes_json(a), text_b = notes_json(b);

  // The fixed seed repeats the same counts and delays in each run, though where exactly the kill
  // lands still depends on the system.
  std::mt19937 rng(20261215);
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    // The child sends one byte through this pipe after each finished save, so the parent knows how
    // far it has come.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      // The child gets its own Ota and stays in this loop until it is killed. It must not return,
      // or it would go on running the tests as a second process.
      Ota ota(updates_, a);
      for (unsigned n = 0;; ++n) {
        {
          // The inner block releases the guard before save_notes is given the same object.
          auto guard = lock_ota(ota);
          *guard = (n % 2) ? b : a;
        }
        save_notes(ota);
        // If the parent is gone the write cannot succeed, and the child ends without running exit
        // handlers or destructors.
        if (::write(ready[1], "s", 1) != 1) ::_exit(0);
      }
    }
    ::close(ready[1]);
    // Let it finish a few saves, then kill it somewhere inside the next ones.
    const int saves = 1 + static_cast<int>(rng() % 6);
    char c;
    for (int i = 0; i < saves; ++i) ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::usleep(rng() % 3000);
    ::kill(child, SIGKILL);
    // Once waitpid returns, the writer is gone and the file can no longer change while it is read.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    // Confirms that the signal ended the child. A child that left by itself would not have been
    // stopped in the middle of a save.
    ASSERT_TRUE(WIFSIGNALED(status));

    // The raw text is checked first and then the parsed record, so a whole file must also be
    // readable by the next start.
    const std::string on_disk = slurp(updates_ / "ota.json");
    EXPECT_TRUE(on_disk == text_a || on_disk == text_b) << on_disk.substr(0, 120);
    const Notes read = read_notes(updates_ / "ota.json");
    EXPECT_TRUE(read == a || read == b);
  }
}

}  // namespace
}  // namespace tellimoro::ota
