#include <gtest/gtest.h>

#include "embedded_assets.h"

using namespace tellimoro::platform;

TEST(EmbeddedAssets, TableIsSortedAndIndexDecompresses) {
  const auto all = embedded_assets();
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].path, all[i].path);
  const auto* index = find_embedded_asset("index.html");
  ASSERT_NE(index, nullptr);
  const auto bytes = decompress_asset(*index);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), index->size);
  EXPECT_NE(bytes->find("<html"), std::string::npos);
  EXPECT_EQ(find_embedded_asset("no/such/file"), nullptr);
}

// Each built-in file is decoded once: later lookups share the kept bytes.
TEST(EmbeddedAssets, BuiltInFilesAreDecodedOnceAndKept) {
  const auto* index = find_embedded_asset("index.html");
  ASSERT_NE(index, nullptr);
  const auto first = decoded_asset(*index);
  const auto again = decoded_asset(*index);
  ASSERT_TRUE(first && again);
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(*first, *decompress_asset(*index));
  // An entry of another table is decoded afresh each time.
  const EmbeddedAsset copy = *index;
  const auto other = decoded_asset(copy);
  ASSERT_TRUE(other);
  EXPECT_NE(other.get(), first.get());
  EXPECT_EQ(*other, *first);
}
