/*
 * Clamps a window's opening size to the work area.
 */
#include "platform/window_fit.h"

#include <algorithm>

namespace tellimoro::platform {

WindowFit fit_window(int width, int height, int min_width, int min_height, int work_width, int work_height) {
  if (work_width <= 0 || work_height <= 0 || (width <= work_width && height <= work_height)) return {width, height, false};
  // The minimum is applied last and so wins: 1200 wide, 800 available, minimum 900 gives 900.
  return {std::max(std::min(width, work_width), min_width), std::max(std::min(height, work_height), min_height), true};
}

}  // namespace tellimoro::platform
