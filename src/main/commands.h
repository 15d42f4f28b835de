#pragma once
// The native commands the interface calls: a name, a JSON object of arguments, and an answer
// that is a JSON value or an error text. The dispatcher knows exactly twelve names; each module
// registers the bodies of its own commands.
//
// Adding a module's commands
// --------------------------
// Put them in a file of its own named `src/main/commands_<module>.cpp` (the build picks up every
// `commands_*.cpp` beside this header; no CMake edit is needed, only a `target_link_libraries`
// line in src/main/CMakeLists.txt when the module needs a library of its own). In that file
// define a registration object at namespace scope; it adds the bodies before `main` runs:
//
//     #include "main/commands.h"
//     namespace tellimoro::app {
//     namespace {
//     CommandOutcome printers_list(App& app, const CommandArgs& args) { ... }
//     CommandOutcome printer_write(App& app, const CommandArgs& args) {
//       const std::string name = args.text("name");   // throws ArgumentError; the dispatcher answers it
//       const std::string data = args.text("data");
//       ...
//       return CommandOutcome::answer(nullptr);        // or CommandOutcome::fail(tokens::unreachable)
//     }
//     const CommandModule printing({
//         {"printers_list", false, printers_list},
//         {"printer_write", true, printer_write},
//     });
//     }  // namespace
//     }  // namespace tellimoro::app
//
// Until a module registers a known name, the dispatcher answers it with "unavailable".
// The `task` flag must match the contract: printer_write, printer_write_network and ota_install
// run on app.tasks (a worker thread: take the bundle lock only briefly, touch no window);
// every other command runs at once on the main thread. Results are written with
// nlohmann::ordered_json, so keys keep the order in which the body adds them.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "main/app.h"
#include "platform/webview.h"

namespace tellimoro::app {

// The error tokens of the command interface; the page's promise rejects with exactly the text.
namespace tokens {
inline constexpr std::string_view bad_request = "bad_request";
inline constexpr std::string_view not_found = "not_found";
inline constexpr std::string_view failed_before = "failed_before";
inline constexpr std::string_view unavailable = "unavailable";
inline constexpr std::string_view unreachable = "unreachable";
inline constexpr std::string_view not_local = "not_local";
inline constexpr std::string_view too_big = "too_big";
inline constexpr std::string_view bad_zip = "bad_zip";
inline constexpr std::string_view disk = "disk";
inline constexpr std::string_view checksum = "checksum";
}  // namespace tokens

// A body's answer: a JSON value, or an error (a token, or a refusal text) that rejects the call.
struct CommandOutcome {
  bool ok = true;
  nlohmann::ordered_json value;  // when ok; null for commands that only act
  std::string error;             // when not ok

  static CommandOutcome answer(nlohmann::ordered_json value = nullptr) { return {true, std::move(value), {}}; }
  static CommandOutcome fail(std::string_view error) { return {false, nullptr, std::string(error)}; }
};

// A missing or mistyped argument. Thrown by CommandArgs; the dispatcher answers it as the
// framework does: a text beginning "invalid args" that names the key and the command.
class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments object of one call. Keys that no parameter names are ignored; an optional
// parameter takes a missing key or null as "none". Read the parameters in the order of the
// command's contract: the first failure ends the call.
class CommandArgs {
 public:
  CommandArgs(std::string command, nlohmann::json args);

  const std::string& command() const { return command_; }
  const nlohmann::json& raw() const { return args_; }

  std::string text(std::string_view key) const;
  std::optional<std::string> optional_text(std::string_view key) const;
  // A whole number from `min` to `max`; anything else (a fraction, a text, out of range) is refused.
  std::int64_t integer(std::string_view key, std::int64_t min, std::int64_t max) const;
  std::optional<std::int64_t> optional_integer(std::string_view key, std::int64_t min, std::int64_t max) const;

 private:
  [[noreturn]] void refuse(std::string_view key, const std::string& why) const;
  const nlohmann::json* find(std::string_view key) const;
  std::string command_;
  nlohmann::json args_;
};

using CommandBody = std::function<CommandOutcome(App&, const CommandArgs&)>;

struct CommandSpec {
  std::string name;
  bool task = false;  // runs on app.tasks and answers on the main loop
  CommandBody run;
};

// Registers a module's commands when constructed (at namespace scope, before `main`).
class CommandModule {
 public:
  explicit CommandModule(std::vector<CommandSpec> commands);
};

// The twelve names of the contract, in the order the dispatcher compares them.
const std::vector<std::string_view>& known_commands();

// The registered body of `name`, or nothing.
const CommandSpec* find_command(std::string_view name);

// Runs a known command's body at once, or as a task when `spec.task`; answers through `reply` once.
void run_command(App& app, const CommandSpec& spec, nlohmann::json args, platform::CallReply reply);

// One call of the page: runs the command (at once or as a task) and answers through `reply`
// exactly once. Unknown names are refused with "Command <name> not found".
void invoke_command(App& app, const std::string& name, nlohmann::json args, platform::CallReply reply);

}  // namespace tellimoro::app
