/*
 * Keeps a record of a test run in a log file and ends the process with a status that tells how the
 * run went. The command line has to be stored before anything asks for the log path, because the
 * path is looked up anew for each logged line. The crash handlers use a copy of the path made once
 * at installation instead. A ready interface ends the run with code 0, the watchdog with code 1,
 * and a crash with its signal.
 */
#include "main/smoke.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

#include "main/app_config.h"
#include "printing/system_printers.h"

namespace tellimoro::app {

namespace {
// Held in a function so that it is built on first use. No lock guards it, so it has to be filled
// before other threads read it.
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
    // A bare "--smoke=" yields an empty path, not nothing: it wins over the environment variable,
    // and smoke_log then writes nothing.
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
    // _exit skips static destructors and exit handlers, which would otherwise run while other
    // threads still work.
    _exit(1);
  }).detach();
}

namespace {

// Filled once when the hook is installed: a signal handler may not allocate or read the environment.
char g_panic_path[4096];

void write_panic(const char* message) {
  if (!g_panic_path[0]) return;
  const int fd = ::open(g_panic_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  static constexpr char head[] = "panic: panicked at unknown location:\n";
  [[maybe_unused]] ssize_t n = ::write(fd, head, sizeof head - 1);
  n = ::write(fd, message, std::strlen(message));
  n = ::write(fd, "\n", 1);
  ::close(fd);
}

void on_terminate() {
  std::string message = "terminate called without an active exception";
  if (auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      message = std::string("uncaught exception: ") + e.what();
    } catch (...) {
      message = "uncaught exception of an unknown type";
    }
  }
  write_panic(message.c_str());
  // Without this, abort would enter on_fatal_signal and add a second panic entry for the same
  // death.
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

void on_fatal_signal(int sig) {
  const char* text = sig == SIGSEGV ? "fatal signal SIGSEGV"
                     : sig == SIGBUS ? "fatal signal SIGBUS"
                     : sig == SIGFPE ? "fatal signal SIGFPE"
                     : sig == SIGILL ? "fatal signal SIGILL"
                                     : "fatal signal SIGABRT";
  write_panic(text);
  // With the default action back, raising the signal again ends the process by that same signal.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void install_smoke_panic_hook() {
  const auto path = smoke_log_path();
  // At most 4095 bytes fit, since the closing NUL is copied too.
  if (!path || path->empty() || path->size() >= sizeof g_panic_path) return;
  std::memcpy(g_panic_path, path->c_str(), path->size() + 1);
  std::set_terminate(on_terminate);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, on_fatal_signal);
}

void smoke_ready_and_exit() {
  if (const char* printer = std::getenv("TELLIMORO_SMOKE_PRINTER"); printer && *printer) {
    smoke_log("printers: " + printing::debug_system_printers(printing::list_system_printers()));
    const bool printed = printing::print_raw(printer, "Tellimoro\n");
    // A failed print is only logged; the run still ends with code 0.
    smoke_log("print " + std::string(printer) + ": " + (printed ? "Ok(())" : "Err(\"unreachable\")"));
  }
  smoke_log("ready app=" + std::string(kVersion) + " code=" + std::to_string(app_code_value()));
  _exit(0);
}

}  // namespace tellimoro::app
