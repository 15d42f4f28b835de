/*
 * Asks fit_window for 1280 x 800, with a minimum of 380 x 560, on work areas of different sizes.
 */
#include <gtest/gtest.h>

#include "platform/window_fit.h"

namespace tellimoro::platform {
namespace {

TEST(WindowFit, OpensAsAskedWhereItFitsAndWithinTheWorkAreaWhereItDoesNot) {
  struct Case {
    const char* what;
    int work_width, work_height;
    int width, height;
    bool maximize;
  };
  // Each side is cut to the work area but not below the minimum, so 300 x 500 gives 380 x 560. One
  // short side is enough to maximize: 728 is under 800 although 1366 is wide enough.
  for (const Case& c : std::vector<Case>{
           {"a large screen", 1920, 1040, 1280, 800, false},
           {"exactly the size", 1280, 800, 1280, 800, false},
           {"unknown work area", 0, 0, 1280, 800, false},
           {"1366 x 768 less a panel", 1366, 728, 1280, 728, true},
           {"1366 x 768 with no panel", 1366, 768, 1280, 768, true},
           {"narrower than asked", 1024, 900, 1024, 800, true},
           {"smaller than the minimum", 300, 500, 380, 560, true},
       }) {
    SCOPED_TRACE(c.what);
    const WindowFit fit = fit_window(1280, 800, 380, 560, c.work_width, c.work_height);
    EXPECT_EQ(fit.width, c.width);
    EXPECT_EQ(fit.height, c.height);
    EXPECT_EQ(fit.maximize, c.maximize);
  }
}

}  // namespace
}  // namespace tellimoro::platform
