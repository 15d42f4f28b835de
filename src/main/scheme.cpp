// Serves the interface's files through the `zembro` scheme.
#include <atomic>
#include <optional>
#include <string_view>

#include "embedded_assets.h"
#include "main/interface_hooks.h"
#include "main/smoke.h"
#include "ota/asset_lookup.h"

namespace tellimoro::app {

namespace {

// The path part of a URI: after the authority, before any query or fragment; "/" when empty.
std::string_view uri_path(std::string_view uri) {
  std::string_view rest = uri;
  if (const auto scheme_end = rest.find("://"); scheme_end != std::string_view::npos) {
    rest.remove_prefix(scheme_end + 3);
    const auto path_start = rest.find_first_of("/?#");
    rest.remove_prefix(path_start == std::string_view::npos ? rest.size() : path_start);
  }
  rest = rest.substr(0, rest.find_first_of("?#"));
  return rest.empty() ? std::string_view("/") : rest;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One pass: "%41" gives "A", while "%2541" gives "%41" and a lone "%" stays as it is.
std::string percent_decode(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '%' && i + 2 < in.size()) {
      const int hi = hex_value(in[i + 1]), lo = hex_value(in[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(in[i]);
  }
  return out;
}

// Bytes to UTF-8 text; each maximal invalid sequence becomes one U+FFFD.
std::string lossy_utf8(std::string_view in) {
  static constexpr std::string_view replacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(in[k]); };
  while (i < in.size()) {
    const unsigned char c = byte(i);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    std::size_t need;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) need = 1;
    else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      out += replacement;
      ++i;
      continue;
    }
    std::size_t k = 1;
    for (; k <= need && i + k < in.size(); ++k) {
      const unsigned char cc = byte(i + k);
      const unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
      if (cc < min || cc > max) break;
    }
    if (k == need + 1) out.append(in.substr(i, k));
    else out += replacement;
    i += k;
  }
  return out;
}

// The relative path that the lookup may see, or nothing when the path is refused.
std::optional<std::string> screened_path(std::string_view text) {
  std::string joined;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto slash = text.find('/', start);
    const std::string_view piece =
        text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    start = slash == std::string_view::npos ? text.size() + 1 : slash + 1;
    if (piece.empty() || piece == ".") continue;
    // A NUL would cut the file name short at the system call.
    if (piece == ".." || piece.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) {
      return std::nullopt;
    }
    if (!joined.empty()) joined.push_back('/');
    joined.append(piece);
  }
  return joined;
}

platform::SchemeResponse found(ota::Asset asset, const char* cache) {
  return {200, {{"Content-Type", std::move(asset.mime_type)}, {"Cache-Control", cache}}, std::move(asset.bytes)};
}

}  // namespace

platform::SchemeResponse serve_app_asset(App& app, const std::string& uri) {
  static std::atomic<std::uint64_t> seen{0};
  if (smoke_log_path() && seen.fetch_add(1) <= 11) smoke_log("asked for " + uri);

  // Read afresh for every request, so that a change of `current` counts from the next one on.
  std::optional<std::filesystem::path> active;
  if (app.ota) {
    auto notes = ota::lock_ota(*app.ota);
    if (notes->current) active = app.ota->updates() / *notes->current;
  }
  const ota::BuiltinFiles builtin = platform::embedded_assets();

  const auto path = screened_path(lossy_utf8(percent_decode(uri_path(uri))));
  if (path && !path->empty()) {
    if (auto asset = ota::load_bundle_asset(builtin, active, *path)) return found(std::move(*asset), "no-cache");
  }
  // A path without a file gets the shell, never the landing page that index.html holds.
  for (const std::string_view page : {ota::kShellPage, ota::kIndexPage}) {
    if (auto shell = ota::load_bundle_asset(builtin, active, page)) return found(std::move(*shell), "no-store");
  }
  return {404, {}, "Not found"};
}

}  // namespace tellimoro::app
