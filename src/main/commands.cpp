// The dispatcher of the native commands and the decoding of their arguments.
#include "main/commands.h"

#include <algorithm>
#include <map>

#include "platform/main_loop.h"

namespace tellimoro::app {

namespace {

// CommandModule objects in other files register during static initialization, whose order across
// files is not fixed. A function-local static is built on first use, so the map exists whichever
// module comes first. std::less<> allows lookup by string_view without building a string.
std::map<std::string, CommandSpec, std::less<>>& registry() {
  static std::map<std::string, CommandSpec, std::less<>> commands;
  return commands;
}

// How the JSON reader names a value that has the wrong type.
std::string describe(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "integer `" + v.dump() + "`";
    case nlohmann::json::value_t::number_float: return "floating point `" + v.dump() + "`";
    // dump() adds the quotes and escapes, so the text abc reads: string "abc".
    case nlohmann::json::value_t::string: return "string " + v.dump();
    case nlohmann::json::value_t::array: return "sequence";
    default: return "map";
  }
}

std::string range_text(std::int64_t min, std::int64_t max) {
  return "an integer from " + std::to_string(min) + " to " + std::to_string(max);
}

// Turns anything a body throws, ArgumentError included, into a failed outcome, so the page still
// gets an answer and no exception escapes into the task pool.
CommandOutcome run_body(App& app, const CommandSpec& spec, nlohmann::json args) {
  try {
    return spec.run(app, CommandArgs(spec.name, std::move(args)));
  } catch (const std::exception& e) {
    return CommandOutcome::fail(e.what());
  } catch (...) {
    return CommandOutcome::fail("the command failed");
  }
}

void deliver(const platform::CallReply& reply, const CommandOutcome& outcome) {
  if (!outcome.ok) {
    reply.fail(outcome.error);
    return;
  }
  std::string text;
  try {
    // dump() throws on a string that is not valid UTF-8. The text is therefore made before
    // reply.ok is called, while the call can still be answered with an error.
    text = outcome.value.dump();
  } catch (const std::exception& e) {
    reply.fail(e.what());
    return;
  }
  reply.ok(text);
}

}  // namespace

// Anything but an object becomes an empty object, so find can rely on one and a required key is
// then reported as missing.
CommandArgs::CommandArgs(std::string command, nlohmann::json args)
    : command_(std::move(command)), args_(args.is_object() ? std::move(args) : nlohmann::json::object()) {}

// The pointer leads into args_ and is valid only while this object lives. A key holding JSON null
// is found; only an absent key gives nullptr.
const nlohmann::json* CommandArgs::find(std::string_view key) const {
  auto it = args_.find(key);
  return it == args_.end() ? nullptr : &*it;
}

// Never returns, which is why the callers use the value straight after their checks.
void CommandArgs::refuse(std::string_view key, const std::string& why) const {
  throw ArgumentError("invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + why);
}

std::string CommandArgs::text(std::string_view key) const {
  const auto* v = find(key);
  if (!v) refuse(key, "command " + command_ + " missing required key " + std::string(key));
  if (!v->is_string()) refuse(key, "invalid type: " + describe(*v) + ", expected a string");
  return v->get<std::string>();
}

// Only a missing key or null counts as none; a value of another type goes on to text() and is
// refused there.
std::optional<std::string> CommandArgs::optional_text(std::string_view key) const {
  const auto* v = find(key);
  if (!v || v->is_null()) return std::nullopt;
  return text(key);
}

std::int64_t CommandArgs::integer(std::string_view key, std::int64_t min, std::int64_t max) const {
  const auto* v = find(key);
  if (!v) refuse(key, "command " + command_ + " missing required key " + std::string(key));
  // is_number_integer() is also true for unsigned values, so this test must come first. The JSON
  // parser stores 5 as unsigned and -5 as signed.
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    // A negative max is ruled out first, since cast to unsigned, -1 would become the largest bound
    // and admit every value. Once u is at most max it fits a signed 64-bit number, so the cast for
    // the min test is exact. With 1 to 65535, 70000 fails the second test and 0 the third.
    if (max < 0 || u > static_cast<std::uint64_t>(max) || static_cast<std::int64_t>(u) < min) {
      refuse(key, "invalid value: " + describe(*v) + ", expected " + range_text(min, max));
    }
    return static_cast<std::int64_t>(u);
  }
  if (v->is_number_integer()) {
    const auto i = v->get<std::int64_t>();
    if (i < min || i > max) refuse(key, "invalid value: " + describe(*v) + ", expected " + range_text(min, max));
    return i;
  }
  // Fractions end here, and so does 2.0, which the parser stores as floating point.
  refuse(key, "invalid type: " + describe(*v) + ", expected " + range_text(min, max));
}

std::optional<std::int64_t> CommandArgs::optional_integer(std::string_view key, std::int64_t min,
                                                          std::int64_t max) const {
  const auto* v = find(key);
  if (!v || v->is_null()) return std::nullopt;
  return integer(key, min, max);
}

CommandModule::CommandModule(std::vector<CommandSpec> commands) {
  for (auto& c : commands) {
    // The name is copied out because c itself is moved into the map. A name registered twice keeps
    // the later body.
    std::string name = c.name;
    registry().insert_or_assign(std::move(name), std::move(c));
  }
}

const std::vector<std::string_view>& known_commands() {
  static const std::vector<std::string_view> names = {
      "app_info",      "ota_next",      "abilities",     "ota_apply",   "ota_ready",
      "ota_reset",     "ota_state",     "ota_install",   "open_external", "printers_list",
      "printer_write", "printer_write_network",
  };
  return names;
}

const CommandSpec* find_command(std::string_view name) {
  auto it = registry().find(name);
  // Map entries stay in place when others are added, so the pointer remains good for run_command's
  // task to use.
  return it == registry().end() ? nullptr : &it->second;
}

void invoke_command(App& app, const std::string& name, nlohmann::json args, platform::CallReply reply) {
  const auto& names = known_commands();
  // Names are compared exactly: App_Info or "app_info " are not commands.
  if (std::find(names.begin(), names.end(), std::string_view(name)) == names.end()) {
    reply.fail("Command " + name + " not found");
    return;
  }
  const CommandSpec* spec = find_command(name);
  // A known name without a body gets a different answer from an unknown one, so the page can tell
  // them apart.
  if (!spec || !spec->run) {
    reply.fail(std::string(tokens::unavailable));
    return;
  }
  run_command(app, *spec, std::move(args), std::move(reply));
}

void run_command(App& app, const CommandSpec& spec, nlohmann::json args, platform::CallReply reply) {
  // The task keeps spec and app by reference, so both must outlive it; a spec from the registry
  // does. Without a pool, a task command runs here on the calling thread.
  if (spec.task && app.tasks) {
    // Nobody waits for the task; it answers on the main loop whenever it ends.
    app.tasks->post([&app, &spec, args = std::move(args), reply]() mutable {
      CommandOutcome outcome = run_body(app, spec, std::move(args));
      platform::post_to_main([reply, outcome = std::move(outcome)] { deliver(reply, outcome); });
    });
    return;
  }
  deliver(reply, run_body(app, spec, std::move(args)));
}

}  // namespace tellimoro::app
