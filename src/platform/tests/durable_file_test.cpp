/*
 * Replaces one file twice in a scratch folder, then checks its content, the folder's entry count
 * and the refusal when the parent folder is missing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/durable_file.h"

namespace fs = std::filesystem;

namespace {
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(DurableFile, ReplacesWholeAndLeavesNoTemporaryFile) {
  const fs::path dir = fs::temp_directory_path() / ("durable-" + std::to_string(::getpid()));
  // A run that stopped at a failed ASSERT skips the cleanup below, and its process id can come
  // round again.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path f = dir / "state.json";
  ASSERT_TRUE(tellimoro::platform::replace_file_durably(f, "old"));
  ASSERT_TRUE(tellimoro::platform::replace_file_durably(f, "new content"));
  EXPECT_EQ(slurp(f), "new content");
  // One entry means state.json alone; a leftover beside it would make two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  // A folder that does not exist: failure, nothing written.
  EXPECT_FALSE(tellimoro::platform::replace_file_durably(dir / "missing" / "x", "y"));
  fs::remove_all(dir);
}
