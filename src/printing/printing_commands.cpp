/*
 * Each command decodes the payload into a local string, hands those bytes to one transport call
 * and reduces the outcome to an error token or nullopt.
 */
#include "printing/printing_commands.h"

#include "printing/print_data.h"
#include "printing/system_printers.h"

namespace tellimoro::printing {

CommandError printer_write(const std::string& name, std::string_view data) {
  const auto bytes = decode_print_data(data);
  if (!bytes) return "bad_request";
  if (!print_raw(name, *bytes)) return "unreachable";
  return std::nullopt;
}

CommandError printer_write_network(const std::string& host, std::optional<std::uint16_t> port, std::string_view data,
                                   const NetworkLimits& limits) {
  const auto bytes = decode_print_data(data);
  if (!bytes) return "bad_request";
  const NetworkResult result = write_network_printer(host, port.value_or(kDefaultPrinterPort), *bytes, limits);
  // Success must leave before token(): any text returned, whatever it says, would count as an
  // error.
  if (result == NetworkResult::ok) return std::nullopt;
  return token(result);
}

}  // namespace tellimoro::printing
