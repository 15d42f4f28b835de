// The six bundle commands in the dispatcher: `ota` is always the program's own bundle state.
#include "main/commands_ota.h"

#include <atomic>
#include <memory>

#include "main/app_config.h"
#include "main/commands.h"
#include "main/smoke.h"
#include "ota/commands.h"
#include "platform/main_loop.h"

namespace tellimoro::app {

namespace {
// As main_webview_window, without needing the start-up module linked in (command tests link only this).
platform::Window* main_window(App& app) { return app.web ? app.web->window(std::string(kMainLabel)) : nullptr; }
}  // namespace

void reload_main_window(App& app) {
  platform::post_to_main([&app] {
    // The window is looked up when the callback runs, so no window pointer is kept across the
    // wait.
    if (platform::Window* w = main_window(app)) w->load(start_address());
  });
}

// Uses two watchdogs. The first covers a page that never loads, and its condition turns false once
// loaded is set. The second starts at the first load with the full wait, so a page that loads
// after 0.9 of the wait still has a whole wait to become ready.
void start_trial_watchdog_after_first_page(App& app, std::chrono::nanoseconds wait) {
  platform::Window* w = main_window(app);
  if (!w) return;
  // Both callbacks outlive this call, so they share ownership of the flag.
  auto loaded = std::make_shared<std::atomic<bool>>(false);
  // A bundle whose page never finishes loading (a request that never ends) is never ready either.
  ota::start_trial_watchdog(app.ota, [&app] { reload_main_window(app); }, wait, [loaded] { return !loaded->load(); });
  w->on_page_loaded([&app, loaded, wait](const std::string&) {
    // exchange returns the old value: false at the first load, true at later ones, so a reload
    // does not start another watchdog.
    if (loaded->exchange(true)) return;
    ota::start_trial_watchdog(app.ota, [&app] { reload_main_window(app); }, wait);
  });
}

namespace {

// The reload is only posted, so a command running on the main thread passes its answer to reply
// before the page is replaced.
ota::ShellActions shell_of(App& app) {
  return {[&app] { reload_main_window(app); },
          [&app] { ota::start_trial_watchdog(app.ota, [&app] { reload_main_window(app); }); }};
}

// A value here means failure; an empty optional is success, answered as null.
CommandOutcome answer(std::optional<std::string_view> error) {
  return error ? CommandOutcome::fail(*error) : CommandOutcome::answer(nullptr);
}

CommandOutcome ota_state(App& app, const CommandArgs&) {
  // The state arrives as JSON text and is parsed into an ordered value, so its keys keep their
  // order.
  return CommandOutcome::answer(nlohmann::ordered_json::parse(ota::ota_state(*app.ota)));
}

CommandOutcome ota_install(App& app, const CommandArgs& args) {
  const std::string version = args.text("version");
  const std::string sha256 = args.text("sha256");
  const std::string data = args.text("data");
  auto result = ota::ota_install(*app.ota, version, sha256, data);
  // The absence of an id marks the failure, and only then is result.error used.
  if (!result.id) return CommandOutcome::fail(result.error);
  nlohmann::ordered_json value;
  value["id"] = *result.id;
  return CommandOutcome::answer(std::move(value));
}

CommandOutcome ota_next(App& app, const CommandArgs& args) { return answer(ota::ota_next(*app.ota, args.text("id"))); }

CommandOutcome ota_apply(App& app, const CommandArgs& args) {
  // A missing or null id is passed on as an empty optional, while a number is refused before
  // ota::ota_apply is called.
  return answer(ota::ota_apply(*app.ota, args.optional_text("id"), shell_of(app)));
}

CommandOutcome ota_reset(App& app, const CommandArgs&) {
  ota::ota_reset(*app.ota, shell_of(app));
  return CommandOutcome::answer(nullptr);
}

CommandOutcome ota_ready(App& app, const CommandArgs&) {
  ota::ota_ready(*app.ota);
  if (smoke_log_path()) smoke_ready_and_exit();  // ends the program; the page gets no answer
  return CommandOutcome::answer(nullptr);
}

// Only ota_install runs as a task, so it must not touch the window. The others run on the calling
// thread.
const CommandModule bundle_commands({
    {"ota_state", false, ota_state},
    {"ota_install", true, ota_install},
    {"ota_next", false, ota_next},
    {"ota_apply", false, ota_apply},
    {"ota_reset", false, ota_reset},
    {"ota_ready", false, ota_ready},
});

}  // namespace
}  // namespace tellimoro::app
