// The shell's own commands: app_info, abilities, open_external.
#include "main/app_config.h"
#include "main/commands.h"
#include "main/navigation.h"
#include "platform/external_links.h"

namespace tellimoro::app {

namespace {

// The "name" key carries the version, for example "0.2.0". An ordered_json keeps name, code and
// platform in this order in the answer's text.
CommandOutcome app_info(App&, const CommandArgs&) {
  nlohmann::ordered_json info;
  info["name"] = std::string(kVersion);
  info["code"] = app_code_value();
  info["platform"] = "linux";
  return CommandOutcome::answer(std::move(info));
}

CommandOutcome abilities(App&, const CommandArgs&) {
  nlohmann::ordered_json record;
  record["level"] = 1;
  record["list"] = {"ota", "open-external", "network-printer", "system-printer"};
  return CommandOutcome::answer(std::move(record));
}

CommandOutcome open_external(App&, const CommandArgs& args) {
  const std::string url = args.text("url");
  // The address is tested first, so a refused one never reaches the system's handler. bad_request
  // speaks of the address, unavailable of a handler that could not be started.
  if (!is_allowed_external_url(url)) return CommandOutcome::fail(tokens::bad_request);
  if (!platform::open_with_default_handler(url)) return CommandOutcome::fail(tokens::unavailable);
  return CommandOutcome::answer(nullptr);
}

// The false marks commands that are not run as tasks, so their bodies have to be brief.
const CommandModule general({
    {"app_info", false, app_info},
    {"abilities", false, abilities},
    {"open_external", false, open_external},
});

}  // namespace

}  // namespace tellimoro::app
