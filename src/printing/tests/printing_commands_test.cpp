// The printing commands through the command dispatcher: the answers' JSON, the
// argument checks, and the task commands answering on the main loop.
#include <glib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "main/commands.h"
#include "printing/tests/capture_listener.h"
#include "printing/tests/private_cupsd.h"

namespace tellimoro::app {
namespace {

using printing::testing::CaptureListener;
using printing::testing::PrivateCupsd;

struct Answer {
  bool done = false;
  bool ok = false;
  std::string text;
};

class PrintingCommands : public ::testing::Test {
 protected:
  void SetUp() override { app.tasks = std::make_unique<platform::TaskPool>(2); }

  Answer call(const std::string& name, nlohmann::json args) {
    auto a = std::make_shared<Answer>();
    invoke_command(app, name, std::move(args),
                   {[a](const std::string& v) { *a = {true, true, v}; },
                    [a](const std::string& e) { *a = {true, false, e}; }});
    // Task answers come through the main loop.
    for (int i = 0; i < 200000 && !a->done; ++i)
      if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::microseconds(100));
    return *a;
  }

  App app;
};

// A CUPS server that takes each request and never answers (hung, or something else on its
// port). It gives up after `patience` (then CUPS stops waiting too), or when it goes.
class SilentServer {
 public:
  explicit SilentServer(std::chrono::milliseconds patience) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof at;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&at), len) != 0 || ::listen(fd_, 16) != 0) throw std::runtime_error("bind");
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &len);
    port_ = ntohs(at.sin_port);
    worker_ = std::thread([this, patience] {
      std::vector<int> taken;
      const auto until = std::chrono::steady_clock::now() + patience;
      while (!stop_ && std::chrono::steady_clock::now() < until) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 20) == 1) taken.push_back(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
      }
      ::close(fd_);
      for (int c : taken) ::close(c);
    });
  }
  ~SilentServer() {
    stop_ = true;
    worker_.join();
  }
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

// The listing gives up on CUPS after about three seconds, while the server would hold it for
// thirty: the bounds below sit far from both, so a busy machine cannot miss them while the
// program is right, and a listing that held the window or waited for the server still fails.
TEST_F(PrintingCommands, AHangingCupsServerNeverHoldsTheWindow) {
  SilentServer cups(std::chrono::seconds(30));
  const std::string server = "127.0.0.1:" + std::to_string(cups.port());
  setenv("CUPS_SERVER", server.c_str(), 1);
  using Clock = std::chrono::steady_clock;
  for (int round = 0; round < 2; ++round) {  // the second call joins the listing still waiting
    SCOPED_TRACE(round);
    auto a = std::make_shared<Answer>();
    const auto asked = Clock::now();
    invoke_command(app, "printers_list", nlohmann::json::object(),
                   {[a](const std::string& v) { *a = {true, true, v}; },
                    [a](const std::string& e) { *a = {true, false, e}; }});
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(1));
    // The window's loop goes on turning meanwhile.
    auto last = Clock::now();
    Clock::duration longest{};
    while (!a->done && Clock::now() - asked < std::chrono::seconds(25)) {
      if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      longest = std::max(longest, Clock::now() - last);
      last = Clock::now();
    }
    EXPECT_LT(longest, std::chrono::seconds(1));
    ASSERT_TRUE(a->done);
    EXPECT_EQ(a->text, "[]");  // the contract's answer when the printers cannot be listed
    const auto took = Clock::now() - asked;
    EXPECT_GE(took, std::chrono::milliseconds(2900));
    EXPECT_LT(took, std::chrono::seconds(15));
  }
  unsetenv("CUPS_SERVER");
}

TEST_F(PrintingCommands, ListAndPrintThroughCups) {
  if (!PrivateCupsd::available()) GTEST_SKIP() << "cupsd or its socket backend is not installed";
  PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.start()) << cupsd.error_log();
  CaptureListener printer;
  ASSERT_TRUE(cupsd.add_raw_queue("Till", printer.port()));
  ASSERT_TRUE(cupsd.add_raw_queue("Back", 9));
  cupsd.set_user_default("Till");

  EXPECT_EQ(call("printers_list", nlohmann::json::object()).text,
            R"([{"name":"Till","default":true},{"name":"Back","default":false}])");
  const Answer printed = call("printer_write", {{"name", "Till"}, {"data", "VGVsbGltb3JvCg=="}});
  EXPECT_TRUE(printed.ok) << printed.text;
  EXPECT_EQ(printed.text, "null");
  EXPECT_EQ(printer.wait_for(1).at(0).bytes, "Tellimoro\n");

  EXPECT_EQ(call("printer_write", {{"name", "Gone"}, {"data", "QQ=="}}).text, "unreachable");
  EXPECT_EQ(call("printer_write", {{"name", "Till"}, {"data", "QQ"}}).text, "bad_request");

  cupsd.stop();
  EXPECT_EQ(call("printers_list", nlohmann::json::object()).text, "[]");
}

TEST_F(PrintingCommands, ArgumentsAreCheckedBeforeTheBodyRuns) {
  struct Case {
    const char* command;
    nlohmann::json args;
    const char* key;
  };
  const Case cases[] = {
      {"printer_write", {{"data", "QQ=="}}, "name"},
      {"printer_write", {{"name", "Till"}}, "data"},
      {"printer_write", {{"name", 3}, {"data", "QQ=="}}, "name"},
      {"printer_write_network", {{"data", "QQ=="}}, "host"},
      {"printer_write_network", {{"host", "127.0.0.1"}, {"port", 70000}, {"data", "QQ=="}}, "port"},
      {"printer_write_network", {{"host", "127.0.0.1"}, {"port", -1}, {"data", "QQ=="}}, "port"},
      {"printer_write_network", {{"host", "127.0.0.1"}, {"port", 91.5}, {"data", "QQ=="}}, "port"},
      {"printer_write_network", {{"host", "127.0.0.1"}, {"port", "9100"}, {"data", "QQ=="}}, "port"},
      {"printer_write_network", {{"host", "127.0.0.1"}, {"port", 9100}}, "data"},
  };
  for (const auto& c : cases) {
    const Answer a = call(c.command, c.args);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.text.rfind(std::string("invalid args `") + c.key + "` for command `" + c.command + "`", 0), 0u)
        << a.text;
  }
}

TEST_F(PrintingCommands, NetworkPrintAnswersNullOrItsToken) {
  CaptureListener printer;
  const int port = printer.port();
  Answer a = call("printer_write_network", {{"host", "127.0.0.1"}, {"port", port}, {"data", "QUJD"}});
  EXPECT_TRUE(a.ok) << a.text;
  EXPECT_EQ(a.text, "null");
  EXPECT_EQ(printer.wait_for(1).at(0).bytes, "ABC");

  EXPECT_EQ(call("printer_write_network", {{"host", "203.0.113.10"}, {"port", nullptr}, {"data", "QQ=="}}).text,
            "not_local");
  EXPECT_EQ(call("printer_write_network", {{"host", "203.0.113.10"}, {"data", "QQ="}}).text, "bad_request");
}

}  // namespace
}  // namespace tellimoro::app
