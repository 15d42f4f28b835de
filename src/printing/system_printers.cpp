// The portable half of the system printers: printer order and the text form.
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "printing/system_printers.h"

namespace tellimoro::printing {
namespace {

// Appends one code point of `s` at `i` escaped as the debug form wants; returns its length.
std::size_t append_escaped(std::string& out, std::string_view s, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  char buf[16];
  switch (c) {
    case '"': out += "\\\""; return 1;
    case '\\': out += "\\\\"; return 1;
    case '\n': out += "\\n"; return 1;
    case '\r': out += "\\r"; return 1;
    case '\t': out += "\\t"; return 1;
    case '\0': out += "\\0"; return 1;
    default: break;
  }
  if (c < 0x20 || c == 0x7F) {
    std::snprintf(buf, sizeof buf, "\\u{%x}", c);
    out += buf;
    return 1;
  }
  // C1 controls (U+0080..U+009F) are two bytes: C2 80..C2 9F.
  if (c == 0xC2 && i + 1 < s.size()) {
    const unsigned char d = static_cast<unsigned char>(s[i + 1]);
    if (d >= 0x80 && d <= 0x9F) {
      std::snprintf(buf, sizeof buf, "\\u{%x}", d);
      out += buf;
      return 2;
    }
  }
  out += static_cast<char>(c);
  return 1;
}

}  // namespace

void sort_system_printers(std::vector<SystemPrinter>& printers) {
  std::stable_sort(printers.begin(), printers.end(), [](const SystemPrinter& a, const SystemPrinter& b) {
    if (a.is_default != b.is_default) return a.is_default;
    return a.name < b.name;  // char_traits<char> compares as unsigned bytes
  });
}

std::string debug_system_printers(const std::vector<SystemPrinter>& printers) {
  std::string out = "[";
  for (std::size_t p = 0; p < printers.size(); ++p) {
    if (p > 0) out += ", ";
    out += "SystemPrinter { name: \"";
    const std::string& name = printers[p].name;
    for (std::size_t i = 0; i < name.size();) i += append_escaped(out, name, i);
    out += "\", default: ";
    out += printers[p].is_default ? "true" : "false";
    out += " }";
  }
  out += "]";
  return out;
}

namespace {

struct Listing {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::vector<SystemPrinter> printers;
};

// The listing still waiting for CUPS, if any. Never destroyed: a listing thread may still be
// waiting when the program ends.
struct Running {
  std::mutex mutex;
  std::shared_ptr<Listing> listing;
};
Running& running() {
  static auto* r = new Running;
  return *r;
}

}  // namespace

std::vector<SystemPrinter> list_system_printers_within(std::chrono::milliseconds wait) {
  std::shared_ptr<Listing> listing;
  {
    std::lock_guard lock(running().mutex);
    if (!running().listing) {
      auto fresh = std::make_shared<Listing>();
      try {
        std::thread([fresh] {
          std::vector<SystemPrinter> printers;
          try {
            printers = list_system_printers();
          } catch (...) {
          }
          {
            std::lock_guard done(fresh->mutex);
            fresh->printers = std::move(printers);
            fresh->done = true;
          }
          fresh->finished.notify_all();
          std::lock_guard lock(running().mutex);
          if (running().listing == fresh) running().listing.reset();
        }).detach();
      } catch (const std::system_error&) {
        return {};
      }
      running().listing = fresh;
    }
    listing = running().listing;
  }
  std::unique_lock lock(listing->mutex);
  if (!listing->finished.wait_for(lock, wait, [&] { return listing->done; })) return {};
  return listing->printers;
}

}  // namespace tellimoro::printing
