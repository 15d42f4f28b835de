#pragma once
// Bodies of the printing commands, free of the command dispatcher: an empty
// answer means success (JSON null), otherwise it is the error token.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "printing/network_printer.h"

namespace tellimoro::printing {

using CommandError = std::optional<std::string_view>;  // nullopt: success

// "bad_request" for an unusable payload (the spooler is not touched), "unreachable"
// when the queue is unknown or did not take the job.
CommandError printer_write(const std::string& name, std::string_view data);

// "bad_request" (checked before anything is looked up), "not_local", "unreachable".
// No port means kDefaultPrinterPort.
CommandError printer_write_network(const std::string& host, std::optional<std::uint16_t> port,
                                   std::string_view data, const NetworkLimits& limits = {});

}  // namespace tellimoro::printing
