#pragma once
// Printers installed on this computer (the CUPS queues) and raw jobs sent to them.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tellimoro::printing {

// One installed printer. In a command answer: {"name": ..., "default": ...}, in that order.
struct SystemPrinter {
  std::string name;         // the queue's name as CUPS reports it (valid UTF-8)
  bool is_default = false;  // JSON key "default": the user's default printer
  bool operator==(const SystemPrinter&) const = default;
};

// Every queue CUPS knows, in printer order (sort_system_printers). Never fails:
// empty when CUPS cannot be reached or answers nothing.
std::vector<SystemPrinter> list_system_printers();

// The same list, waiting at most `wait` for it. CUPS itself waits a minute and more for a
// server that takes the request and never answers; that wait happens on a thread of its own,
// and a call made while it goes on joins it instead of starting another. Empty after `wait`.
std::vector<SystemPrinter> list_system_printers_within(std::chrono::milliseconds wait);

// Printer order, stable: the default first, then names by ascending UTF-8 bytes
// (a name that is a prefix of another first, so upper case before lower case).
void sort_system_printers(std::vector<SystemPrinter>& printers);

// The smoke log's text form, e.g. [SystemPrinter { name: "Counter", default: true }];
// an empty list is "[]". Quotes, backslashes and control characters in names are escaped.
std::string debug_system_printers(const std::vector<SystemPrinter>& printers);

// Sends `bytes` unchanged as one raw job ("application/vnd.cups-raw") named
// "Tellimoro receipt" to the queue `printer`. True only when CUPS knows the queue
// and accepted the whole document; false means "unreachable".
bool print_raw(const std::string& printer, std::string_view bytes);

}  // namespace tellimoro::printing
