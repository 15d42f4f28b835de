/*
 * Turns the compiled constants into the numeric app code, the interface addresses and the
 * configuration record.
 */
#include "main/app_config.h"

#include "embedded_assets.h"

namespace tellimoro::app {

// Each digit moves the value one decimal place: "486" goes 4, 48, 486. Empty text also gives 0,
// and a number beyond 64 bits wraps round.
std::uint64_t app_code_value(std::string_view text) {
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return v;
}

std::uint64_t app_code_value() { return app_code_value(kAppCodeText); }

std::string interface_origin() { return std::string(kScheme) + "://" + std::string(kHost); }
std::string start_address() { return interface_origin() + "/app"; }

CompiledConfig build_config() {
  CompiledConfig c;
  c.product_name = kProductName;
  c.version = kVersion;
  c.identifier = kIdentifier;
  c.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.ico", "icons/icon.png"};
  c.capabilities.push_back({"tellimoro-desktop", "Tellimoro for Linux", {std::string(kMainLabel)}, {"core:default"}});
  c.embedded_files = platform::embedded_assets().size();
  return c;
}

}  // namespace tellimoro::app
