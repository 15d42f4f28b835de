/*
 * Runs the ota_* command functions against a real temporary bundle folder and checks what they
 * answer, what the state in memory becomes and the exact text of ota.json. A test sets the
 * starting Notes with store(), which writes nothing, so a missing ota.json afterwards shows that a
 * command saved nothing. Bundles come from bundle(), which only makes a folder with an index.html,
 * or from ota_install, which takes a digest and Base64 text. Reloads and watchdog starts go
 * through the callbacks in shell_, which just count. The last test starts the real watchdog thread
 * with no delay.
 */
#include <gtest/gtest.h>

#include "testing/files.h"
#include <unistd.h>

#include <fstream>
#include <future>
#include <sstream>

#include "ota/commands.h"
#include "ota/install.h"
#include "ota/tests/zip_writer.h"

// Designated initialisers leave the other fields at their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tellimoro::ota {
namespace {

namespace fs = std::filesystem;
using tellimoro::testing::slurp;
using tellimoro::testing::write;
using testing::make_zip;

std::vector<std::string> folders(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_directory()) out.push_back(e.path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Encodes with the standard alphabet and padding that ota_install accepts. The two bytes "PK" give
// "UEs=".
std::string base64(std::string_view bytes) {
  static constexpr char abc[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The casts to uint8_t keep a byte of 0x80 or more from being sign-extended and setting the
    // bits of its neighbours.
    const std::uint32_t n = (std::uint8_t(bytes[i]) << 16) | (std::uint8_t(bytes[i + 1]) << 8) | std::uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out.push_back(abc[(n >> s) & 63]);
  }
  if (const auto rest = bytes.size() - i) {
    // One or two bytes are left, and the missing ones count as zero bits. A lone "A" (0x41) gives
    // the six-bit values 16 and 16, so "QQ==". Two bytes fill a third character and need only one
    // "=".
    std::uint32_t n = std::uint8_t(bytes[i]) << 16;
    if (rest == 2) n |= std::uint8_t(bytes[i + 1]) << 8;
    out.push_back(abc[(n >> 18) & 63]);
    out.push_back(abc[(n >> 12) & 63]);
    out.push_back(rest == 2 ? abc[(n >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

// The bundle state of one test, with the window's side counted instead of acted on.
class Commands : public ::testing::Test {
 protected:
  // mkdtemp writes the unique suffix over the X's in place, which is why it gets the string's own
  // buffer. Each test has its own folder, so tests run side by side do not meet.
  void SetUp() override {
    std::string tmpl = (fs::path(::testing::TempDir()) / "commands-XXXXXX").string();
    root_ = ::mkdtemp(tmpl.data());
    updates_ = root_ / "updates";
    fs::create_directories(updates_);
    shell_ = {[this] { ++reloads_; }, [this] { ++watchdogs_; }};
  }
  void TearDown() override { fs::remove_all(root_); }

  // Replaces the Ota of the test but leaves an ota.json from an earlier call on disk. The fixed
  // app_code is the one that the expected JSON texts contain.
  std::shared_ptr<Ota> store(Notes notes = {}) {
    notes.app_code = 486179;
    ota_ = std::make_shared<Ota>(updates_, std::move(notes));
    return ota_;
  }
  void bundle(const std::string& id) { write(updates_ / id / "index.html", "<!doctype html>" + id); }
  // The guard from lock_ota lives until the copy is made, so the caller gets a consistent snapshot
  // even when the watchdog thread is at work.
  Notes notes() { return *lock_ota(*ota_); }
  std::string file() { return slurp(updates_ / "ota.json"); }

  fs::path root_, updates_;
  std::shared_ptr<Ota> ota_;
  ShellActions shell_;
  int reloads_ = 0, watchdogs_ = 0;
};

TEST_F(Commands, StateReportsCurrentNextAndFailedOnly) {
  store();
  EXPECT_EQ(ota_state(*ota_), R"({"current":null,"next":null,"failed":[]})");
  // last_good and trial are set here but absent from the answer. Asking for the state is also a
  // pure read: no file appears.
  store({.current = "b8", .next = "b9", .last_good = "b7", .trial = true, .failed = {"b5", "b6"}});
  EXPECT_EQ(ota_state(*ota_), R"({"current":"b8","next":"b9","failed":["b5","b6"]})");
  EXPECT_FALSE(fs::exists(updates_ / "ota.json"));
}

TEST_F(Commands, NextQueuesOnlyAStoredBundle) {
  store({.current = "b7", .failed = {"b9"}});
  // "dev.486179" is a well-formed id without a folder, hence not_found. "../b9" breaks the id rule
  // and is refused as bad_request.
  EXPECT_EQ(ota_next(*ota_, "dev.486179"), "not_found");
  EXPECT_EQ(ota_next(*ota_, "../b9"), "bad_request");
  write(updates_ / "b8/index.html/x", "");  // index.html is a folder: not a bundle
  EXPECT_EQ(ota_next(*ota_, "b8"), "not_found");
  EXPECT_FALSE(fs::exists(updates_ / "ota.json"));

  bundle("b9");  // failed before: queued all the same, the start drops it
  EXPECT_EQ(ota_next(*ota_, "b9"), std::nullopt);
  EXPECT_EQ(notes().next, "b9");
  EXPECT_EQ(file(), R"({"app_code":486179,"current":"b7","next":"b9","last_good":null,"trial":false,"failed":["b9"]})");
}

TEST_F(Commands, ApplyPutsTheQueuedBundleOnTrialAndReloads) {
  store({.current = "b7", .last_good = "b7"});
  // Nothing queued, no id: a plain reload, nothing saved.
  EXPECT_EQ(ota_apply(*ota_, std::nullopt, shell_), std::nullopt);
  EXPECT_EQ(reloads_, 1);
  EXPECT_EQ(watchdogs_, 0);
  EXPECT_FALSE(fs::exists(updates_ / "ota.json"));

  // A bad or missing id changes nothing and does not reload.
  EXPECT_EQ(ota_apply(*ota_, "a/b", shell_), "bad_request");
  // The folder b8 now exists but has no index.html, so it does not count as a bundle yet.
  write(updates_ / "b8/app.js", "");
  EXPECT_EQ(ota_apply(*ota_, "b8", shell_), "not_found");
  EXPECT_EQ(reloads_, 1);
  EXPECT_EQ(notes().current, "b7");

  bundle("b8");
  // b7 stays in last_good while b8 becomes current on trial. That is what the watchdog, started
  // here for the first time, can go back to.
  EXPECT_EQ(ota_apply(*ota_, "b8", shell_), std::nullopt);
  EXPECT_EQ(reloads_, 2);
  EXPECT_EQ(watchdogs_, 1);
  EXPECT_EQ(file(), R"({"app_code":486179,"current":"b8","next":null,"last_good":"b7","trial":true,"failed":[]})");

  // The queued bundle, without an id.
  bundle("b9");
  // b8 is still on trial at this point. Applying b9 empties next and starts a watchdog again for
  // the new trial.
  ASSERT_EQ(ota_next(*ota_, "b9"), std::nullopt);
  EXPECT_EQ(ota_apply(*ota_, std::nullopt, shell_), std::nullopt);
  EXPECT_EQ(notes().current, "b9");
  EXPECT_EQ(notes().next, std::nullopt);
  EXPECT_EQ(watchdogs_, 2);
}

TEST_F(Commands, ResetGoesBackToTheBuiltInBundleAndKeepsFailed) {
  // All fields are filled, so the saved text shows which ones a reset clears. Only failed
  // survives, so a bundle that failed stays known as such.
  store({.current = "b8", .next = "b9", .last_good = "b7", .trial = true, .failed = {"b6"}});
  ota_reset(*ota_, shell_);
  EXPECT_EQ(reloads_, 1);
  EXPECT_EQ(file(), R"({"app_code":486179,"current":null,"next":null,"last_good":null,"trial":false,"failed":["b6"]})");
}

TEST_F(Commands, ReadyEndsTheTrialAndPrunesWhatTheStateDoesNotName) {
  for (const char* id : {"b6", "b7", "b8", "b9", "b9.part"}) bundle(id);
  write(updates_ / "stray.txt", "");
  store({.current = "b8", .next = "b9", .last_good = "b7", .trial = true});
  // The trial ends well, so last_good moves from b7 to b8. The state then names b8 and b9 only,
  // and the folders b6, b7 and b9.part go. A plain file such as stray.txt is not touched.
  ota_ready(*ota_);
  EXPECT_EQ(file(), R"({"app_code":486179,"current":"b8","next":"b9","last_good":"b8","trial":false,"failed":[]})");
  EXPECT_EQ(folders(updates_), (std::vector<std::string>{"b8", "b9"}));
  EXPECT_TRUE(fs::exists(updates_ / "stray.txt"));

  // Without a trial nothing changes, but the file is written and the folders pruned.
  fs::remove(updates_ / "ota.json");
  // Here last_good stays b7, since only a trial that ends moves it. Its name in the state does not
  // need a folder to exist.
  store({.current = "b8", .last_good = "b7"});
  ota_ready(*ota_);
  EXPECT_EQ(file(), R"({"app_code":486179,"current":"b8","next":null,"last_good":"b7","trial":false,"failed":[]})");
  EXPECT_EQ(folders(updates_), (std::vector<std::string>{"b8"}));

  // After a reset the reloaded interface's ready clears the store.
  ota_reset(*ota_, shell_);
  ota_ready(*ota_);
  EXPECT_TRUE(folders(updates_).empty());
}

TEST_F(Commands, InstallChecksItsArgumentsAndLeavesTheStateAlone) {
  store({.current = "b7", .failed = {"b6"}});
  const std::string archive = make_zip({{.name = "index.html", .data = "<!doctype html>"}});
  const std::string data = base64(archive);
  const std::string digest = sha256_hex(archive);
  const Notes before = notes();

  struct Case {
    const char* version;
    std::string sha256, data;
    std::string_view error;
  };
  // The rows with a bad id or a failed one carry valid data, so the id alone causes the refusal.
  // White space inside or after the Base64 text is refused too. The "PK" row has a matching
  // digest, so it passes the checksum and fails only when it is opened as an archive.
  const std::vector<Case> cases = {
      {"a/b", digest, data, "bad_request"},
      {".hidden", digest, data, "bad_request"},
      {"b6", digest, data, "failed_before"},
      {"b8", digest, data.substr(0, 4) + " " + data.substr(4), "bad_request"},
      {"b8", digest, data + "\n", "bad_request"},
      {"b8", std::string(64, '0'), data, "checksum"},
      {"b8", sha256_hex("PK"), base64("PK"), "bad_zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const auto answer = ota_install(*ota_, c.version, c.sha256, c.data);
    EXPECT_FALSE(answer.id);
    EXPECT_EQ(answer.error, c.error);
  }
  // No refusal may leave a bundle or a staging folder behind.
  EXPECT_TRUE(folders(updates_).empty());

  // Installing only adds the folder. The state stays as it was until ota_next or ota_apply names
  // the bundle.
  const auto answer = ota_install(*ota_, "2026.1", digest, data);
  EXPECT_EQ(answer.id, "2026.1");
  EXPECT_EQ(folders(updates_), std::vector<std::string>{"2026.1"});
  EXPECT_EQ(notes(), before);
}

TEST_F(Commands, ReadyDoesNotPruneABundleJustInstalledUntilTheStateNamesIt) {
  store();
  const std::string archive = make_zip({{.name = "index.html", .data = "<!doctype html>"}});
  ASSERT_TRUE(ota_install(*ota_, "b9", sha256_hex(archive), base64(archive)).id);
  ota_ready(*ota_);  // e.g. a second page of the interface starting meanwhile
  ASSERT_TRUE(bundle_exists(updates_, "b9"));
  // Until now b9 was kept because it was freshly installed. From here the state names it, and that
  // is what keeps it through the next ready.
  ASSERT_EQ(ota_next(*ota_, "b9"), std::nullopt);
  ota_ready(*ota_);
  EXPECT_TRUE(bundle_exists(updates_, "b9"));
  // After the reset no field names b9, and its protection as a new install is over as well, so the
  // following ready removes the folder.
  ota_reset(*ota_, shell_);
  ota_ready(*ota_);
  EXPECT_FALSE(bundle_exists(updates_, "b9"));
}

TEST_F(Commands, WatchdogFallsBackOnlyForTheBundleItWatches) {
  struct Case {
    const char* what;
    Notes notes;
    bool falls_back;
    Notes after;
  };
  // The watchdog below always watches b8. It acts only if b8 is still current and on trial;
  // without a last good bundle it falls back to the built-in one, with current empty.
  const std::vector<Case> cases = {
      {"still on trial", {.current = "b8", .last_good = "b7", .trial = true}, true,
       {.current = "b7", .last_good = "b7", .failed = {"b8"}}},
      {"no last good bundle", {.current = "b8", .trial = true, .failed = {"b8"}}, true, {.failed = {"b8", "b8"}}},
      {"reported ready", {.current = "b8", .last_good = "b8"}, false, {.current = "b8", .last_good = "b8"}},
      {"another bundle applied since", {.current = "b9", .last_good = "b7", .trial = true}, false,
       {.current = "b9", .last_good = "b7", .trial = true}},
  };
  // Taken by value, because the expected notes get their app_code inside the loop.
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    store(c.notes);
    // Removes the file of the previous case, so its existence below tells whether this call saved.
    fs::remove(updates_ / "ota.json");
    EXPECT_EQ(ota_trial_watchdog(*ota_, "b8"), c.falls_back);
    c.after.app_code = 486179;
    EXPECT_EQ(notes(), c.after);
    EXPECT_EQ(fs::exists(updates_ / "ota.json"), c.falls_back);
  }
}

TEST_F(Commands, WatchdogThreadRollsBackAndReloads) {
  store({.current = "b8", .last_good = "b7", .trial = true});
  std::promise<void> reloaded;
  // With a delay of zero the thread acts at once. The state is read right after the callback
  // fires, so the rollback must be done before the reload is asked for. The ten seconds only bound
  // a failing run.
  start_trial_watchdog(ota_, [&reloaded] { reloaded.set_value(); }, std::chrono::milliseconds(0));
  ASSERT_EQ(reloaded.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(notes().current, "b7");
  EXPECT_EQ(notes().failed, std::vector<std::string>{"b8"});
}

}  // namespace
}  // namespace tellimoro::ota
