#pragma once
// The running program: its view, its shared bundle state and its task pool.
#include <filesystem>
#include <memory>

#include "ota/notes.h"
#include "platform/task_pool.h"
#include "platform/webview.h"

namespace tellimoro::app {

struct App {
  std::unique_ptr<platform::WebApp> web;
  std::filesystem::path data_dir;
  std::shared_ptr<ota::Ota> ota;  // registered by the setup step; set before any request or command
  std::unique_ptr<platform::TaskPool> tasks;
};

// The program's entry; returns the process exit code.
int app_main(int argc, char** argv);

// The setup step: data folder, bundle store, state, window. Returns an error text, or empty on success.
std::string setup_app(App& app);

// Single-instance callback: restore, show and focus `main`; each failure is ignored.
void focus_main_window(App& app);

platform::Window* main_webview_window(App& app);

}  // namespace tellimoro::app
