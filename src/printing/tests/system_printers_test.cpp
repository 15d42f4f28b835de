/*
 * Checks the order and debug text of printer lists on hand-made values, then prints through a real
 * cupsd and looks at both ends: the bytes a CaptureListener received and the jobs the scheduler
 * recorded. The Cups tests share one daemon for the whole suite, so queues made by one test are
 * still there in the next; each test therefore uses queue names of its own. Where cupsd is not
 * installed, those tests are skipped.
 */
#include "printing/system_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "printing/printing_commands.h"
#include "printing/tests/capture_listener.h"
#include "printing/tests/private_cupsd.h"

namespace tellimoro::printing {
namespace {

using testing::CaptureListener;
using testing::PrivateCupsd;

// Marks the default with a star, so one comparison covers both the order and the flag.
std::vector<std::string> names(const std::vector<SystemPrinter>& list) {
  std::vector<std::string> out;
  for (const auto& p : list) out.push_back(p.name + (p.is_default ? "*" : ""));
  return out;
}

// Byte order puts capitals before small letters, so "Zebra" (0x5A) precedes "bar" (0x62), and a
// name precedes longer ones that begin with it.
TEST(PrinterOrder, DefaultFirstThenByBytesStable) {
  std::vector<SystemPrinter> list = {{"bar", false}, {"HP_LaserJet", false}, {"HP", false},
                                     {"Zebra", false}, {"Dup", false},        {"Dup", false}};
  list[4].name = "Dup";
  sort_system_printers(list);
  EXPECT_EQ(names(list), (std::vector<std::string>{"Dup", "Dup", "HP", "HP_LaserJet", "Zebra", "bar"}));

  // The default comes first although "A" sorts before it; the others stay in byte order.
  list = {{"HP", false}, {"HP LaserJet", true}, {"A", false}};
  sort_system_printers(list);
  EXPECT_EQ(names(list), (std::vector<std::string>{"HP LaserJet*", "A", "HP"}));
}

TEST(PrinterOrder, TwoOfTheSameNameKeepTheirOrder) {
  std::vector<SystemPrinter> list = {{"Same", false}, {"Other", false}, {"Same", true}, {"Same", false}};
  sort_system_printers(list);
  // The flag outranks the name: the third entry moves to the front, while "Other" still precedes
  // the remaining "Same" entries.
  EXPECT_EQ(list, (std::vector<SystemPrinter>{{"Same", true}, {"Other", false}, {"Same", false}, {"Same", false}}));
}

TEST(PrinterDebugText, MatchesTheSmokeLogForm) {
  EXPECT_EQ(debug_system_printers({}), "[]");
  EXPECT_EQ(debug_system_printers({{"Counter", true}}), "[SystemPrinter { name: \"Counter\", default: true }]");
  EXPECT_EQ(debug_system_printers({{"A", true}, {"B", false}}),
            "[SystemPrinter { name: \"A\", default: true }, SystemPrinter { name: \"B\", default: false }]");
  // The literal has 15 bytes, so a length of 16 takes in its closing NUL, expected as \0. The
  // bytes C2 85 are the control character U+0085 and are escaped, while C3 A9 is a printable
  // letter and stays as it is.
  EXPECT_EQ(debug_system_printers({{std::string("q\"b\\n\nt\t\x01\x7f\xc2\x85 \xc3\xa9", 16), false}}),
            "[SystemPrinter { name: \"q\\\"b\\\\n\\nt\\t\\u{1}\\u{7f}\\u{85} \xc3\xa9\\0\", default: false }]");
}

// A raw job that goes through a real cupsd to a listener behind a socket queue.
class Cups : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!PrivateCupsd::available()) return;
    cupsd_ = new PrivateCupsd();
    if (!cupsd_->start()) {
      ADD_FAILURE() << "cupsd did not start:\n" << cupsd_->error_log();
      // With the pointer back at null, SetUp fails each test instead of letting it use a daemon
      // that is not running.
      delete cupsd_;
      cupsd_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete cupsd_;
    cupsd_ = nullptr;
  }
  void SetUp() override {
    // Must come before the null check, since a missing cupsd also leaves the pointer null and
    // should skip, not fail.
    if (!PrivateCupsd::available()) GTEST_SKIP() << "cupsd or its socket backend is not installed";
    ASSERT_NE(cupsd_, nullptr);
  }
  static PrivateCupsd* cupsd_;
};
PrivateCupsd* Cups::cupsd_ = nullptr;

TEST_F(Cups, RawJobArrivesByteForByteAsTheReceiptJob) {
  CaptureListener printer;
  ASSERT_TRUE(cupsd_->add_raw_queue("Counter", printer.port())) << cupsd_->error_log();
  // Bytes that any filtering would change: NUL, ESC/GS commands, CR LF, form feed, 0xFF.
  static constexpr char kReceipt[] = "\x1b@\x1b" "a\x01\x1b!\x30TELLIMORO\r\n\x00\xff\x0c\x1dV\x41\x03";
  // The explicit length keeps the NUL in the middle and drops only the literal's own terminator,
  // leaving 26 bytes. The literal is split before "a" because \x1ba would be read as one hex
  // escape.
  const std::string receipt(kReceipt, sizeof kReceipt - 1);
  const std::string b64 = "G0AbYQEbITBURUxMSU1PUk8NCgD/DB1WQQM=";
  // No value means success; a failure returns its token.
  EXPECT_EQ(printer_write("Counter", b64), std::nullopt);

  const auto got = printer.wait_for(1);
  ASSERT_EQ(got.size(), 1u) << cupsd_->error_log();
  EXPECT_EQ(got[0].bytes, receipt);
  EXPECT_TRUE(got[0].ended);
  const auto jobs = cupsd_->jobs("Counter");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "Tellimoro receipt");
  EXPECT_EQ(jobs[0].format, "application/vnd.cups-raw");
}

TEST_F(Cups, TheLargestPayloadIsOneDocument) {
  CaptureListener printer;
  ASSERT_TRUE(cupsd_->add_raw_queue("Big", printer.port()));
  std::string bytes(2'097'152, '\0');
  // The i / 251 term shifts the pattern, which would otherwise repeat every 256 bytes, so that a
  // lost or swapped block shows up.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  ASSERT_TRUE(print_raw("Big", bytes));
  const auto got = printer.wait_for(1);
  ASSERT_EQ(got.size(), 1u);
  // Compared inside EXPECT_TRUE so that a failure prints the size and not two megabytes of data.
  EXPECT_TRUE(got[0].bytes == bytes) << "received " << got[0].bytes.size() << " bytes";
  EXPECT_EQ(cupsd_->jobs("Big").size(), 1u);
}

TEST_F(Cups, JobsSentTogetherStaySeparateDocuments) {
  CaptureListener printer;
  ASSERT_TRUE(cupsd_->add_raw_queue("Shared", printer.port()));
  bool first = false, second = false;
  // cupsSetServer holds only for the thread that called it; these new threads find the private
  // cupsd through CUPS_SERVER. Each writes its own flag, read only after the joins.
  std::thread a([&] { first = print_raw("Shared", std::string(300'000, 'a')); });
  std::thread b([&] { second = print_raw("Shared", std::string(300'000, 'b')); });
  a.join();
  b.join();
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  auto got = printer.wait_for(2);
  ASSERT_EQ(got.size(), 2u);
  std::vector<std::string> bodies = {got[0].bytes, got[1].bytes};
  // Either job may arrive first, so the bodies are sorted before they are compared.
  std::sort(bodies.begin(), bodies.end());
  EXPECT_TRUE(bodies[0] == std::string(300'000, 'a'));
  EXPECT_TRUE(bodies[1] == std::string(300'000, 'b'));
  EXPECT_EQ(cupsd_->jobs("Shared").size(), 2u);
}

TEST_F(Cups, BadPayloadsNeverReachTheSpooler) {
  CaptureListener printer;
  ASSERT_TRUE(cupsd_->add_raw_queue("Strict", printer.port()));
  // 2,097,152 bytes encode to 699,051 groups of four with one padding character. The same length
  // without padding decodes to 2,097,153 bytes, one more than the largest payload printed above.
  const std::string too_long(699'051 * 4, 'A');
  // "QQ" lacks its padding; "QR==" has padding but leaves non-zero bits behind its single byte,
  // where "QQ==" is the exact form; the next has a line break between two valid groups.
  for (const std::string& data : {std::string(), std::string("QQ"), std::string("QR=="), std::string("QUJD\nQUJD"),
                                 too_long})
    EXPECT_EQ(printer_write("Strict", data), std::optional<std::string_view>("bad_request")) << data.substr(0, 12);
  EXPECT_TRUE(cupsd_->jobs("Strict").empty());
  EXPECT_EQ(printer.connections(), 0u);
}

TEST_F(Cups, OnlyNamesCupsKnowsArePrinted) {
  CaptureListener printer;
  ASSERT_TRUE(cupsd_->add_raw_queue("Known", printer.port()));
  for (const char* name : {"", "Nowhere", "Known/copy", "../printers/Known", "Known\\", std::string("Kn\0own", 6).c_str()})
    EXPECT_EQ(printer_write(name, "QQ=="), std::optional<std::string_view>("unreachable")) << name;
  // The length of 7 keeps the NUL and the "x". Cut at the NUL, the name would be "Known" and the
  // job would print.
  EXPECT_EQ(printer_write(std::string("Known\0x", 7), "QQ=="), std::optional<std::string_view>("unreachable"));
  // Checked before the print below, which does leave a job.
  EXPECT_TRUE(cupsd_->jobs("Known").empty());
  // CUPS itself matches queue names without regard to case.
  EXPECT_EQ(printer_write("known", "QQ=="), std::nullopt);
  EXPECT_EQ(printer.wait_for(1).at(0).bytes, "A");
}

TEST_F(Cups, AQueueThatRefusesJobsIsAFailure) {
  CaptureListener printer;
  ASSERT_TRUE(cupsd_->add_raw_queue("Closed", printer.port()));
  // The queue still exists but no longer accepts jobs, so this failure differs from an unknown
  // name.
  ASSERT_EQ(testing::run_program({"cupsreject", "-h", std::getenv("CUPS_SERVER"), "Closed"}, cupsd_->log()), 0);
  EXPECT_FALSE(print_raw("Closed", "A"));
}

TEST_F(Cups, ListsEveryQueueInPrinterOrderAndNothingWhenCupsIsDown) {
  // These queues are only listed, so nothing has to listen on port 9.
  ASSERT_TRUE(cupsd_->add_raw_queue("bar", 9));
  ASSERT_TRUE(cupsd_->add_raw_queue("Zebra", 9));
  ASSERT_TRUE(cupsd_->add_raw_queue("HP_LaserJet", 9));
  ASSERT_TRUE(cupsd_->add_raw_queue("HP", 9));
  // Keeps only this test's queues, as the shared daemon also has those of other tests. Prefixes
  // are used because a name may carry the star; "hp" would catch a default listed in the user's
  // spelling.
  auto listed = [] {
    std::vector<std::string> out;
    for (const auto& n : names(list_system_printers()))
      if (n.rfind("HP", 0) == 0 || n.rfind("Zebra", 0) == 0 || n.rfind("bar", 0) == 0 || n.rfind("hp", 0) == 0)
        out.push_back(n);
    return out;
  };
  EXPECT_EQ(listed(), (std::vector<std::string>{"HP", "HP_LaserJet", "Zebra", "bar"}));

  // Tested before a user default is written, since that one would hide it.
  ASSERT_TRUE(cupsd_->set_server_default("Zebra"));
  EXPECT_EQ(listed(), (std::vector<std::string>{"Zebra*", "HP", "HP_LaserJet", "bar"}));
  // The user's own default wins over the server's, and is matched as CUPS matches
  // names, without regard to case; the list keeps the queue's own spelling.
  cupsd_->set_user_default("hp_laserjet");
  EXPECT_EQ(listed(), (std::vector<std::string>{"HP_LaserJet*", "HP", "Zebra", "bar"}));

  cupsd_->stop();
  EXPECT_TRUE(list_system_printers().empty());
  EXPECT_FALSE(print_raw("HP", "A"));
  // The daemon is shared, so it must be running again for any test that follows.
  ASSERT_TRUE(cupsd_->start());
}

}  // namespace
}  // namespace tellimoro::printing
