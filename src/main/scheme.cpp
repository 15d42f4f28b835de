// Serves the interface's files through the `zembro` scheme.
#include <atomic>

#include "embedded_assets.h"
#include "main/smoke.h"
#include "main/interface_hooks.h"

namespace tellimoro::app {

// Until the full lookup lands: every request gets the built-in index.html.
platform::SchemeResponse serve_app_asset(App&, const std::string& uri) {
  static std::atomic<std::uint64_t> seen{0};
  if (smoke_log_path() && seen.fetch_add(1) <= 11) smoke_log("asked for " + uri);
  if (const auto* index = platform::find_embedded_asset("index.html")) {
    if (auto bytes = platform::decompress_asset(*index)) {
      return {200, {{"Content-Type", "text/html"}, {"Cache-Control", "no-store"}}, std::move(*bytes)};
    }
  }
  return {404, {}, "Not found"};
}

}  // namespace tellimoro::app
