#pragma once
// Smoke-test mode: a log file named on the command line or in the environment,
// a watchdog that ends a run whose screens never report ready.
#include <optional>
#include <string>
#include <string_view>

namespace tellimoro::app {

// Keeps the command line for smoke_log_path. Called once, first thing in main.
void remember_command_line(int argc, char** argv);

// The first "--smoke=<path>" argument, else TELLIMORO_SMOKE when set and not empty, else nothing.
std::optional<std::string> smoke_log_path();

// Appends `line` and a line feed to the smoke log; does nothing outside smoke-test mode.
void smoke_log(std::string_view line);

// Starts the 90 s watchdog that logs the timeout and ends the program with code 1.
void start_smoke_watchdog();

// Sends what would otherwise reach the standard error stream as the program dies (an uncaught
// exception, a fatal signal) to the smoke log as a "panic: " line.
void install_smoke_panic_hook();

// The interface reported ready: the test print named by TELLIMORO_SMOKE_PRINTER, if any,
// then the ready line, then the program ends with code 0.
[[noreturn]] void smoke_ready_and_exit();

}  // namespace tellimoro::app
