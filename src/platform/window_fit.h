#pragma once
// The size a window opens at on a screen whose work area (the screen less its panels) may be
// smaller than the size asked for: a window taller than the work area puts its lower part, the
// till's save button included, out of reach.

namespace tellimoro::platform {

struct WindowFit {
  int width = 0, height = 0;
  // Asked of the window manager when the size asked for does not fit: it then fits the window
  // with its title bar and borders to the work area, which the program cannot measure beforehand.
  bool maximize = false;
};

// `work_width`/`work_height` of 0 or less mean the work area is unknown: the size as asked. The
// size never goes below the window's minimum.
WindowFit fit_window(int width, int height, int min_width, int min_height, int work_width, int work_height);

}  // namespace tellimoro::platform
