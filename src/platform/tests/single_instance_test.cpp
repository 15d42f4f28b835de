#include <gtest/gtest.h>
#include <glib.h>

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
