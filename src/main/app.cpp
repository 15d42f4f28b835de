/*
 * Brings the process up in a fixed order, then runs the web view's loop until it ends. app_main
 * builds the configuration, finds the data folder, claims the single instance and creates the web
 * view and task pool; setup_app then loads the bundle state, installs the handlers and opens the
 * window. The App lives on app_main's stack and the handlers keep references to it, so it must
 * outlive the loop. A fatal start-up error ends the process with code 101, while a start that was
 * handed over ends with 0.
 */
#include "main/app.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "main/app_config.h"
#include "main/commands_ota.h"
#include "main/interface_hooks.h"
#include "main/smoke.h"
#include "platform/app_dirs.h"
#include "platform/big_stack.h"
#include "platform/single_instance.h"

namespace tellimoro::app {

namespace fs = std::filesystem;

namespace {

// std::exit does not unwind the stack, so the destructors of app_main's locals, such as App, do
// not run on this path.
[[noreturn]] void could_not_start(const std::string& error) {
  std::fprintf(stderr, "%s could not start: %s\n", std::string(kProductName).c_str(), error.c_str());
  std::fflush(stderr);
  std::exit(101);
}

// The error_code overload keeps a deleted or unreadable working folder from throwing; the message
// then carries an empty folder.
std::string working_folder() {
  std::error_code ec;
  auto p = fs::current_path(ec);
  return ec ? std::string() : p.string();
}

}  // namespace

platform::Window* main_webview_window(App& app) {
  return app.web ? app.web->window(std::string(kMainLabel)) : nullptr;
}

void focus_main_window(App& app) {
  platform::Window* w = main_webview_window(app);
  if (!w) return;
  w->restore();
  w->show();
  w->focus();
}

std::string setup_app(App& app) {
  smoke_log("data folder " + app.data_dir.string());
  const fs::path updates = app.data_dir / "updates";
  std::error_code ec;
  fs::create_directories(updates, ec);  // a failure shows later, as failed writes and installs
  ota::remove_stray_saves(updates);

  auto [notes, reset] = ota::reconcile_notes(ota::read_notes(updates / "ota.json"), app_code_value(), updates);
  app.ota = std::make_shared<ota::Ota>(updates, std::move(notes));
  if (reset) ota::prune_bundles(updates, nullptr);
  ota::save_notes(*app.ota);
  bool trial;
  {
    // The flag is copied inside its own block so that the lock is released before the window is
    // created and the watchdog starts.
    auto guard = ota::lock_ota(*app.ota);
    trial = guard->trial;
  }

  // The three handlers go in before create_window, so the first page load already finds them.
  app.web->set_scheme_handler([&app](const std::string& uri) { return serve_app_asset(app, uri); });
  app.web->set_navigation_filter(
      [&app](const platform::NavigationRequest& r) { return filter_navigation(app, r); });
  app.web->set_call_handler(
      [&app](std::string msg, platform::CallReply reply) { handle_call(app, std::move(msg), std::move(reply)); });

  platform::WindowSettings s;
  s.label = kMainLabel;
  s.url = start_address();
  s.title = kProductName;
  s.width = 1280;
  s.height = 800;
  s.min_width = 380;
  s.min_height = 560;
  std::string error;
  if (!app.web->create_window(s, &error)) {
    smoke_log("window failed: " + error);
    return error;
  }
  smoke_log("window open");
  // This has to follow create_window: without a window the call returns at once and no watchdog
  // would run.
  if (trial) start_trial_watchdog_after_first_page(app);
  return {};
}

int app_main(int argc, char** argv) {
  remember_command_line(argc, argv);
  if (smoke_log_path()) {
    smoke_log("started");
    install_smoke_panic_hook();
    start_smoke_watchdog();
  }

  // The compiled configuration is built on a thread with an 8 MiB stack, joined at once.
  CompiledConfig config;
  std::string thread_error;
  bool config_failed = false;
  if (!platform::run_on_thread_with_stack(
          8u << 20,
          [&] {
            try {
              // No exception may leave the thread's function, so it becomes a flag, read only
              // after the thread has been joined.
              config = build_config();
            } catch (...) {
              config_failed = true;
            }
          },
          &thread_error)) {
    could_not_start("unable to create thread with 8MiB stack: " + thread_error);
  }
  if (config_failed) {
    std::fprintf(stderr, "creating the compiled configuration panicked\n");
    std::exit(101);
  }

  App app;
  auto data_dir = platform::app_data_dir(config.identifier);
  if (!data_dir) could_not_start("no application data folder (HOME is not set)");
  app.data_dir = *data_dir;

  // One instance per user: a later start hands over its arguments and ends here,
  // before it touches the bundle state or opens a window.
  platform::InstanceMessage ours{std::vector<std::string>(argv, argv + argc), working_folder()};
  auto claim = platform::claim_single_instance(app.data_dir, ours);
  if (claim.handed_over) return 0;
  if (!claim.primary) could_not_start(claim.error);

  platform::WebAppOptions options;
  options.data_dir = app.data_dir;
  options.scheme = kScheme;
  options.bridge_name = "tellimoro";
  options.bridge_script = bridge_script();
  options.allowed_origin = interface_origin();
  std::string error;
  app.web = platform::create_web_app(options, &error);
  if (!app.web) could_not_start(error);
  app.tasks = std::make_unique<platform::TaskPool>();

  // The later start's arguments and folder are ignored; its arrival only brings the window
  // forward. focus_main_window does nothing while no window exists, so a message may come before
  // setup_app has finished.
  claim.primary->listen([&app](const platform::InstanceMessage&) { focus_main_window(app); });

  if (auto setup_error = setup_app(app); !setup_error.empty()) could_not_start(setup_error);
  app.web->run();
  return 0;
}

}  // namespace tellimoro::app
