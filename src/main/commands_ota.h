#pragma once
// The window side of the bundle commands: the reload of `main` and the trial watchdog.
#include "main/app.h"

namespace tellimoro::app {

// Loads /app in the window `main` at the main loop's next turn; nothing when there is no window.
void reload_main_window(App& app);

// Starts the trial watchdog for the bundle now current once `main` has loaded its first page,
// so a slow first start does not eat into the bundle's 20 seconds.
void start_trial_watchdog_after_first_page(App& app);

}  // namespace tellimoro::app
