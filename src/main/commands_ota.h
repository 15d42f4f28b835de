#pragma once
// The window side of the bundle commands: the reload of `main` and the trial watchdog.
#include <chrono>

#include "main/app.h"
#include "ota/commands.h"

namespace tellimoro::app {

// Loads /app in the window `main` at the main loop's next turn; nothing when there is no window.
void reload_main_window(App& app);

// Starts the trial watchdog for the bundle now current once `main` has loaded its first page,
// so a slow first start does not eat into the bundle's trial time. A page that has not loaded
// within the trial time of this call fails the trial all the same.
void start_trial_watchdog_after_first_page(App& app, std::chrono::nanoseconds wait = ota::kTrialWait);

}  // namespace tellimoro::app
