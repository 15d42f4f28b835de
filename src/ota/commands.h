#pragma once
// The bundle commands over the shared bundle state, and the trial watchdog. Nothing here
// touches a window: the caller hands in what reloads it (on the main loop) and what starts
// a watchdog, so these run and are tested without a display.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ota/notes.h"

namespace tellimoro::ota {

inline constexpr std::chrono::seconds kTrialWait{20};

// What the commands ask of the program around them.
struct ShellActions {
  std::function<void()> reload_window;         // loads /app in the window `main`, if it exists
  std::function<void()> start_trial_watchdog;  // for the bundle that is current at that moment
};

// {"current":…,"next":…,"failed":[…]}, compact, keys in this order.
std::string ota_state(Ota& ota);

// Each answers an error token, or nothing on success (the command then answers null).
std::optional<std::string_view> ota_next(Ota& ota, std::string_view id);
std::optional<std::string_view> ota_apply(Ota& ota, const std::optional<std::string>& id, const ShellActions& shell);
void ota_reset(Ota& ota, const ShellActions& shell);
// Ends a running trial, saves, and prunes every folder the state does not name (installs kept).
void ota_ready(Ota& ota);

struct InstallAnswer {
  std::optional<std::string> id;  // on success
  std::string_view error;         // the token otherwise
};
InstallAnswer ota_install(Ota& ota, std::string_view version, std::string_view sha256, std::string_view data);

// The decision after the wait: when `id` is still current and on trial, records it as failed,
// falls back to the last good bundle and saves. True when it fell back (the window then reloads).
bool ota_trial_watchdog(Ota& ota, const std::string& id);

// Captures the id of `current` (none: no watchdog) and, on a thread of its own, waits `wait`,
// decides, and calls `reload_window` after a fall-back. With `still_applies`, the decision is
// taken only when it answers true once the wait is over.
void start_trial_watchdog(const std::shared_ptr<Ota>& ota, std::function<void()> reload_window,
                          std::chrono::nanoseconds wait = kTrialWait, std::function<bool()> still_applies = {});

}  // namespace tellimoro::ota
