#include <gtest/gtest.h>
#include <glib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "platform/single_instance.h"

namespace fs = std::filesystem;
using namespace tellimoro::platform;

TEST(SingleInstance, SecondClaimHandsItsArgumentsToTheFirst) {
  const fs::path dir = fs::temp_directory_path() / ("instance-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  auto first = claim_single_instance(dir, {{"prog"}, "/"});
  ASSERT_TRUE(first.primary) << first.error;

  InstanceMessage got;
  bool received = false;
  first.primary->listen([&](const InstanceMessage& m) {
    got = m;
    received = true;
  });

  InstanceClaim second;
  std::thread t([&] { second = claim_single_instance(dir, {{"prog", "--flag", "é x"}, "/tmp/work"}); });
  const gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
  while (!received && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, FALSE);
  t.join();

  EXPECT_TRUE(second.handed_over);
  EXPECT_FALSE(second.primary);
  ASSERT_TRUE(received);
  EXPECT_EQ(got.cwd, "/tmp/work");
  EXPECT_EQ(got.args, (std::vector<std::string>{"prog", "--flag", "é x"}));

  // Once the first instance is gone, a new start becomes the first again.
  first.primary.reset();
  auto third = claim_single_instance(dir, {{"prog"}, "/"});
  EXPECT_TRUE(third.primary) << third.error;
  third.primary.reset();
  fs::remove_all(dir);
}

namespace {

int connect_to(const fs::path& socket_path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socket_path.c_str(), sizeof addr.sun_path - 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// A local client that connects and says nothing must not hold the window's loop: the next
// real start is still handed over while it sits there. The silent client is let go after two
// seconds; a loop held by it would stand still that long, and a start served after it would
// come once its socket was closed, which the test sees without timing it.
TEST(SingleInstance, ASilentClientNeverHoldsTheMainLoop) {
  const fs::path dir = fs::temp_directory_path() / ("instance-silent-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  auto first = claim_single_instance(dir, {{"prog"}, "/"});
  ASSERT_TRUE(first.primary) << first.error;
  std::vector<InstanceMessage> got;
  bool silent_let_go_first = false;
  const int silent = connect_to(instance_socket_path(dir));
  ASSERT_GE(silent, 0);
  first.primary->listen([&](const InstanceMessage& m) {
    got.push_back(m);
    char byte;
    silent_let_go_first = ::recv(silent, &byte, 1, MSG_DONTWAIT) == 0;
  });

  InstanceClaim second;
  std::thread t([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    second = claim_single_instance(dir, {{"prog", "again"}, "/tmp"});
  });
  const gint64 start = g_get_monotonic_time();
  gint64 last = start, longest = 0;
  while (got.empty() && g_get_monotonic_time() < start + 20 * G_USEC_PER_SEC) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
    longest = std::max(longest, g_get_monotonic_time() - last);
    last = g_get_monotonic_time();
  }
  t.join();
  EXPECT_LT(longest, G_USEC_PER_SEC) << "the main loop stood still for " << longest / 1000 << " ms";
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].args, (std::vector<std::string>{"prog", "again"}));
  EXPECT_FALSE(silent_let_go_first) << "the start was handed over only once the silent client was let go";
  ::close(silent);
  first.primary.reset();
  fs::remove_all(dir);
}

// Another user on the machine cannot reach the socket, whatever the umask made of the folders.
TEST(SingleInstance, OnlyThisUserReachesTheSocket) {
  const fs::path dir = fs::temp_directory_path() / ("instance-private-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const mode_t old_mask = ::umask(0);
  auto first = claim_single_instance(dir, {{"prog"}, "/"});
  ::umask(old_mask);
  ASSERT_TRUE(first.primary) << first.error;
  const fs::path socket_path = instance_socket_path(dir);
  struct stat st {};
  ASSERT_EQ(::lstat(socket_path.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  if (::geteuid() != 0) GTEST_SKIP() << "trying as another user needs root";
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(2);
    const int fd = connect_to(socket_path);
    _exit(fd >= 0 ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "another user connected to the instance socket";
  first.primary.reset();
  fs::remove_all(dir);
}
