/*
 * Pins the build's fixed values. A code text such as "12a" that is not wholly digits reads as 0,
 * not as 12.
 */
#include <gtest/gtest.h>

#include "main/app_config.h"

namespace tellimoro::app {

TEST(AppConfig, AppCodeAndStartAddress) {
  EXPECT_EQ(app_code_value(), 486179u);
  EXPECT_EQ(app_code_value("12a"), 0u);
  EXPECT_EQ(start_address(), "zembro://localhost/app");
  const auto c = build_config();
  EXPECT_EQ(c.product_name, "Tellimoro");
  EXPECT_EQ(c.version, "0.2.0");
  EXPECT_EQ(c.identifier, "com.tellimoro.desktop");
}

}  // namespace tellimoro::app
