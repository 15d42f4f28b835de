// The printing commands: the system printers (CUPS) and network receipt printers.
#include "main/commands.h"
#include "printing/printing_commands.h"
#include "printing/system_printers.h"

namespace tellimoro::app {
namespace {

CommandOutcome outcome_of(printing::CommandError error) {
  return error ? CommandOutcome::fail(*error) : CommandOutcome::answer(nullptr);
}

// CUPS answers a local request in milliseconds; a server that takes the request and stays
// silent would keep CUPS waiting for minutes.
constexpr std::chrono::seconds kPrinterListWait{3};

CommandOutcome printers_list(App&, const CommandArgs&) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& p : printing::list_system_printers_within(kPrinterListWait)) {
    nlohmann::ordered_json entry;
    entry["name"] = p.name;
    entry["default"] = p.is_default;
    list.push_back(std::move(entry));
  }
  return CommandOutcome::answer(std::move(list));
}

CommandOutcome printer_write(App&, const CommandArgs& args) {
  const std::string name = args.text("name");
  const std::string data = args.text("data");
  return outcome_of(printing::printer_write(name, data));
}

CommandOutcome printer_write_network(App&, const CommandArgs& args) {
  const std::string host = args.text("host");
  const std::optional<std::int64_t> port = args.optional_integer("port", 0, 65535);
  const std::string data = args.text("data");
  return outcome_of(printing::printer_write_network(
      host, port ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*port)) : std::nullopt, data));
}

const CommandModule printing_commands({
    // A task, unlike the contract's "at once": the window's thread never waits on CUPS.
    {"printers_list", true, printers_list},
    {"printer_write", true, printer_write},
    {"printer_write_network", true, printer_write_network},
});

}  // namespace
}  // namespace tellimoro::app
