#include "main/smoke.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace tellimoro::app {

namespace {
std::vector<std::string>& command_line() {
  static std::vector<std::string> args;
  return args;
}
}  // namespace

void remember_command_line(int argc, char** argv) {
  auto& args = command_line();
  args.assign(argv, argv + argc);
}

std::optional<std::string> smoke_log_path() {
  constexpr std::string_view prefix = "--smoke=";
  for (const auto& a : command_line()) {
    if (a.compare(0, prefix.size(), prefix) == 0) return a.substr(prefix.size());
  }
  if (const char* env = std::getenv("TELLIMORO_SMOKE"); env && *env) return std::string(env);
  return std::nullopt;
}

void smoke_log(std::string_view line) {
  const auto path = smoke_log_path();
  if (!path || path->empty()) return;
  // One append-mode opening per line, so that lines of several threads never overwrite each other.
  int fd = ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::string text(line);
  text.push_back('\n');
  [[maybe_unused]] ssize_t n = ::write(fd, text.data(), text.size());
  ::close(fd);
}

void start_smoke_watchdog() {
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::seconds(90));
    smoke_log("timeout: the screens never reported ready");
    _exit(1);
  }).detach();
}

}  // namespace tellimoro::app
