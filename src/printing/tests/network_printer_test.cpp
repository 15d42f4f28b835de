#include "printing/network_printer.h"

#include <sched.h>

#include <gtest/gtest.h>

#include "printing/printing_commands.h"
#include "printing/tests/capture_listener.h"
#include "printing/tests/private_cupsd.h"

namespace tellimoro::printing {
namespace {

using namespace std::chrono_literals;
using testing::CaptureListener;

const std::optional<std::string_view> kOk = std::nullopt;
const std::optional<std::string_view> kBadRequest = "bad_request";
const std::optional<std::string_view> kNotLocal = "not_local";
const std::optional<std::string_view> kUnreachable = "unreachable";

TEST(IsLocalAddress, TheShopNetworkRule) {
  struct Case {
    const char* address;
    bool local;
  };
  const Case cases[] = {
      {"10.0.0.1", true},          {"10.255.255.255", true},   {"9.255.255.255", false},  {"11.0.0.1", false},
      {"172.16.0.1", true},        {"172.31.255.254", true},   {"172.15.255.255", false}, {"172.32.0.1", false},
      {"192.168.0.1", true},       {"192.168.1.50", true},     {"192.169.0.1", false},    {"192.167.255.255", false},
      {"127.0.0.1", true},         {"127.255.255.254", true},  {"169.254.1.1", true},     {"169.253.1.1", false},
      {"0.0.0.0", false},          {"100.64.0.1", false},      {"100.127.255.254", false}, {"203.0.113.10", false},
      {"8.8.8.8", false},          {"255.255.255.255", false}, {"::1", true},             {"::", false},
      {"::2", false},              {"fe80::1", true},          {"febf::1", true},         {"fec0::1", false},
      {"fc00::1", true},           {"fdff:ffff::1", true},     {"fe00::1", false},        {"2001:db8::1", false},
      {"::ffff:192.168.1.50", false}, {"::ffff:127.0.0.1", false}, {"::ffff:10.0.0.1", false},
      // Not literals: names, brackets, ports, zone ids.
      {"localhost", false},        {"[::1]", false},           {"127.0.0.1:9100", false}, {"10.1", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_local_address(c.address), c.local) << c.address;
}

TEST(NetworkPrinter, TheListenerGetsExactlyTheBytesThenTheEnd) {
  CaptureListener printer;
  // "G0AdVkE=" is ESC @ GS V A.
  EXPECT_EQ(printer_write_network("127.0.0.1", printer.port(), "G0AdVkE="), kOk);
  const auto got = printer.wait_for(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].bytes, std::string("\x1b@\x1dVA", 5));
  EXPECT_TRUE(got[0].ended);

  std::string big(2'097'152, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 253);
  EXPECT_EQ(write_network_printer("127.0.0.1", printer.port(), big), NetworkResult::ok);
  const auto both = printer.wait_for(2);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_TRUE(both[1].bytes == big) << "received " << both[1].bytes.size() << " bytes";
  EXPECT_TRUE(both[1].ended);
}

TEST(NetworkPrinter, OverIpv6Loopback) {
  std::unique_ptr<CaptureListener> printer;
  try {
    printer = std::make_unique<CaptureListener>("::1");
  } catch (const std::exception&) {
    GTEST_SKIP() << "no IPv6 loopback here";
  }
  EXPECT_EQ(printer_write_network("::1", printer->port(), "QUJD"), kOk);
  EXPECT_EQ(printer->wait_for(1).at(0).bytes, "ABC");
}

TEST(NetworkPrinter, ARefusedConnectionIsUnreachable) {
  std::uint16_t port;
  {
    CaptureListener closed;
    port = closed.port();
  }
  EXPECT_EQ(printer_write_network("127.0.0.1", port, "QUJD"), kUnreachable);
}

TEST(NetworkPrinter, APeerThatResetsMidWriteIsUnreachable) {
  CaptureListener printer("127.0.0.1", 0, /*reset_after=*/16 * 1024);
  const std::string big(2'097'152, 'x');
  EXPECT_EQ(write_network_printer("127.0.0.1", printer.port(), big), NetworkResult::unreachable);
  const auto got = printer.wait_for(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_LT(got[0].bytes.size(), big.size());
}

// A printer that takes the connection and then reads nothing (jammed, or something else on
// its port): its small receive buffer fills, the rest of the job waits in our send queue, and
// that is not printed. One that reads late, within the limit, is.
TEST(NetworkPrinter, APeerThatNeverTakesTheBytesIsUnreachableAtTheLimit) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  const int small = 4096;  // inherited by accepted connections
  ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof at;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&at), len), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &len);
  const std::uint16_t port = ntohs(at.sin_port);

  const std::string job(64 * 1024, 'r');  // fits our send buffer and theirs together, not theirs alone
  NetworkLimits quick;
  quick.send_timeout = 1s;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(write_network_printer("127.0.0.1", port, job, quick), NetworkResult::unreachable);
  EXPECT_GE(std::chrono::steady_clock::now() - started, 900ms);

  // The same printer reading after 300 ms has taken everything within the limit (a roomy one:
  // on a busy machine the reader's thread may start late).
  std::thread late([&] {
    const int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ::close(c);  // the first connection, never read
    const int d = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    std::this_thread::sleep_for(300ms);
    std::string got;
    char buf[8192];
    for (ssize_t n; (n = ::recv(d, buf, sizeof buf, 0)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    ::close(d);
    EXPECT_EQ(got.size(), job.size());
  });
  NetworkLimits roomy;
  roomy.send_timeout = 10s;
  EXPECT_EQ(write_network_printer("127.0.0.1", port, job, roomy), NetworkResult::ok);
  late.join();
  ::close(listener);
}

TEST(NetworkPrinter, ABadPayloadIsRefusedBeforeTheAddressIsLookedAt) {
  CaptureListener printer;
  EXPECT_EQ(printer_write_network("203.0.113.10", std::nullopt, "QQ"), kBadRequest);
  EXPECT_EQ(printer_write_network("no-such-printer.invalid", 1, "", {}), kBadRequest);
  EXPECT_EQ(printer_write_network("127.0.0.1", printer.port(), "QUJD\n"), kBadRequest);
  EXPECT_EQ(printer.connections(), 0u);
}

// Runs `body` on a thread of its own inside a new network namespace: loopback up,
// the given addresses on it, and 10.66.0.0/16 routed into loopback where no host
// answers, so that connections there hang as to a printer that is switched off.
// Nothing sent in there can leave the machine.
enum class Entered { yes, not_permitted, setup_failed };

Entered in_private_network(const std::function<void()>& body) {
  Entered entered = Entered::setup_failed;
  std::thread([&] {
    if (::unshare(CLONE_NEWNET) != 0) {
      if (errno == EPERM) entered = Entered::not_permitted;
      return;
    }
    const auto log = std::filesystem::temp_directory_path() / ("tellimoro-netns-" + std::to_string(::getpid()) + ".log");
    auto ip = [&](std::vector<std::string> args) {
      args.insert(args.begin(), "ip");
      return testing::run_program(args, log) == 0;
    };
    const bool ready = ip({"link", "set", "lo", "up"}) && ip({"addr", "add", "192.168.1.50/32", "dev", "lo"}) &&
                       ip({"addr", "add", "203.0.113.10/32", "dev", "lo"}) &&
                       ip({"route", "add", "10.66.0.0/16", "dev", "lo"});
    std::filesystem::remove(log);
    if (!ready) return;
    entered = Entered::yes;
    body();
  }).join();
  return entered;
}

#define IN_PRIVATE_NETWORK(...)                                                                      \
  do {                                                                                               \
    const Entered e = in_private_network(__VA_ARGS__);                                                  \
    if (e == Entered::not_permitted) GTEST_SKIP() << "no right to make a network namespace; skipped"; \
    ASSERT_EQ(e, Entered::yes) << "the private network could not be set up (ip)";                  \
  } while (0)

class PrivateNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "making a network namespace needs root; skipped";
  }
};

TEST_F(PrivateNetwork, NoPortMeans9100) {
  IN_PRIVATE_NETWORK([] {
    CaptureListener on_9100("192.168.1.50", 9100);
    CaptureListener on_9101("192.168.1.50", 9101);
    EXPECT_EQ(printer_write_network("192.168.1.50", std::nullopt, "QQ=="), kOk);
    EXPECT_EQ(printer_write_network("192.168.1.50", 9101, "QUI="), kOk);
    EXPECT_EQ(on_9100.wait_for(1).at(0).bytes, "A");
    EXPECT_EQ(on_9101.wait_for(1).at(0).bytes, "AB");
  });
}

TEST_F(PrivateNetwork, AddressesOffTheShopNetworkAreNeverConnected) {
  IN_PRIVATE_NETWORK([] {
    // A listener does sit on that public address here: it must see nothing.
    CaptureListener public_printer("203.0.113.10", 9100);
    for (const char* host : {"203.0.113.10", "::ffff:192.168.1.50", "0.0.0.0", "100.64.0.1", "2001:db8::1"})
      EXPECT_EQ(printer_write_network(host, 9100, "QQ=="), kNotLocal) << host;
    EXPECT_EQ(public_printer.connections(), 0u);
  });
}

TEST_F(PrivateNetwork, NoAnswerAtAllIsUnreachableAfterTheWait) {
  IN_PRIVATE_NETWORK([] {
    NetworkLimits quick;
    quick.connect_wait = 300ms;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(printer_write_network("10.66.0.5", 9100, "QQ==", quick), kUnreachable);
    // It was the wait that ended it, not a refusal at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  });
}

TEST_F(PrivateNetwork, NamesThatDoNotResolveAreUnreachable) {
  IN_PRIVATE_NETWORK([] {
    for (const char* host : {"no-such-printer.invalid", "[::1]", "[192.168.1.50]"})
      EXPECT_EQ(printer_write_network(host, 9100, "QQ=="), kUnreachable) << host;
    EXPECT_EQ(printer_write_network(std::string("192.168.1.50\0x", 14), 9100, "QQ=="), kUnreachable);
  });
}

}  // namespace
}  // namespace tellimoro::printing
