// The trial of a bundle made current at start, in the program around it: the window's first
// page starts the watchdog, and a page that never finishes loading fails the trial too.
#include <glib.h>
#include <gtest/gtest.h>

#include <thread>

#include "main/commands_ota.h"
#include "platform/webview.h"

namespace tellimoro::app {
namespace {

using namespace std::chrono_literals;

class FakeWindow final : public platform::Window {
 public:
  const std::string& label() const override { return label_; }
  void restore() override {}
  void show() override {}
  void focus() override {}
  void reload() override {}
  void load(const std::string& url) override { loads.push_back(url); }
  std::string current_url() const override { return "zembro://localhost/app"; }
  void on_page_loaded(std::function<void(const std::string&)> cb) override { loaded_.push_back(std::move(cb)); }
  void finish_loading() {
    for (auto& cb : loaded_) cb(current_url());
  }
  std::vector<std::string> loads;

 private:
  std::string label_ = "main";
  std::vector<std::function<void(const std::string&)>> loaded_;
};

class FakeWebApp final : public platform::WebApp {
 public:
  void set_scheme_handler(platform::SchemeHandler) override {}
  void set_navigation_filter(platform::NavigationFilter) override {}
  void set_call_handler(platform::CallHandler) override {}
  void set_download_handlers(platform::DownloadTarget, platform::DownloadDone) override {}
  platform::Window* create_window(const platform::WindowSettings&, std::string*) override { return &main; }
  platform::Window* window(const std::string& label) override { return label == "main" ? &main : nullptr; }
  void run() override {}
  void quit() override {}
  FakeWindow main;
};

class Trial : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tellimoro-trial-XXXXXX";
    root_ = mkdtemp(tmpl);
    ota::Notes notes;
    notes.app_code = 486179;
    notes.current = "b8";
    notes.last_good = "b7";
    notes.trial = true;
    app.ota = std::make_shared<ota::Ota>(root_, notes);
    auto web = std::make_unique<FakeWebApp>();
    window = &web->main;
    app.web = std::move(web);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // Turns the main loop (where the reload arrives) for `how_long`.
  void run_loop(std::chrono::milliseconds how_long) {
    const auto until = std::chrono::steady_clock::now() + how_long;
    while (std::chrono::steady_clock::now() < until) {
      if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(1ms);
    }
  }
  // Turns the main loop until the trial has ended and the reload it asks for has come (or a
  // long deadline has passed).
  void run_loop_until_trial_ends() {
    const auto until = std::chrono::steady_clock::now() + 20s;
    while ((notes().trial || window->loads.empty()) && std::chrono::steady_clock::now() < until) {
      if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(1ms);
    }
  }
  ota::Notes notes() { return *ota::lock_ota(*app.ota); }

  std::filesystem::path root_;
  App app;
  FakeWindow* window = nullptr;
};

// The trial times are seconds apart from the checks, so that a busy machine, which may let the
// test's own thread stand for a while, cannot put a check on the wrong side of them.
TEST_F(Trial, APageThatNeverLoadsFailsTheTrialAtTheTrialTime) {
  const auto started = std::chrono::steady_clock::now();
  start_trial_watchdog_after_first_page(app, 2s);
  run_loop(300ms);
  EXPECT_TRUE(notes().trial);
  run_loop_until_trial_ends();
  EXPECT_GE(std::chrono::steady_clock::now() - started, 2s);
  EXPECT_FALSE(notes().trial);
  EXPECT_EQ(notes().current, "b7");
  EXPECT_EQ(notes().failed, std::vector<std::string>{"b8"});
  EXPECT_EQ(window->loads, std::vector<std::string>{"zembro://localhost/app"});
}

TEST_F(Trial, ThePageLoadingStartsTheBundlesOwnTrialTime) {
  const auto started = std::chrono::steady_clock::now();
  start_trial_watchdog_after_first_page(app, 2s);
  run_loop(1500ms);
  const auto loaded = std::chrono::steady_clock::now();
  window->finish_loading();
  // Past the start's trial time, well before the page's own.
  run_loop(std::chrono::duration_cast<std::chrono::milliseconds>(started + 2750ms - std::chrono::steady_clock::now()));
  EXPECT_TRUE(notes().trial);
  EXPECT_TRUE(window->loads.empty());
  run_loop_until_trial_ends();
  EXPECT_GE(std::chrono::steady_clock::now() - loaded, 2s);
  EXPECT_FALSE(notes().trial);
  EXPECT_EQ(notes().failed, std::vector<std::string>{"b8"});
}

}  // namespace
}  // namespace tellimoro::app
