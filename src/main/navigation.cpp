// Which navigations stay in the window, which go to the system, and which are dropped.
#include "main/navigation.h"

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "main/app_config.h"
#include "main/interface_hooks.h"
#include "main/smoke.h"
#include "platform/external_links.h"

namespace tellimoro::app {

namespace {

// Code points of `text`, or nothing when it is not valid UTF-8.
std::optional<std::vector<char32_t>> code_points(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra;
    char32_t cp;
    if (b < 0x80) {
      extra = 0;
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else {
      return std::nullopt;
    }
    if (i + extra >= text.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string ascii_lower(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    if (c >= 'A' && c <= 'Z') out.push_back(static_cast<char>(c - 'A' + 'a'));
    else out.push_back(c < 0x80 ? static_cast<char>(c) : '\x80');  // non-ASCII never matches a prefix
  }
  return out;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A mail program asked to attach files would send the user's files away with one click.
bool mailto_asks_for_attachment(std::string_view lowered) {
  const auto q = lowered.find('?');
  if (q == std::string_view::npos) return false;
  std::string_view query = lowered.substr(q + 1);
  while (!query.empty()) {
    const auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    std::string_view raw_name = pair.substr(0, pair.find('='));
    std::string name;
    for (size_t i = 0; i < raw_name.size(); ++i) {
      if (raw_name[i] == '%' && i + 2 < raw_name.size() && hex_value(raw_name[i + 1]) >= 0 &&
          hex_value(raw_name[i + 2]) >= 0) {
        const char c = static_cast<char>(hex_value(raw_name[i + 1]) * 16 + hex_value(raw_name[i + 2]));
        name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        i += 2;
      } else {
        name.push_back(raw_name[i]);
      }
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '+')) name.pop_back();
    if (name == "attach" || name == "attachment") return true;
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return false;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Scheme and host of an absolute URL, lower-cased by the browser already.
struct Origin {
  std::string_view scheme, host;
};
std::optional<Origin> origin_of(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || url.substr(colon + 1, 2) != "//") return std::nullopt;
  std::string_view rest = url.substr(colon + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  if (!host.empty() && host.front() != '[') host = host.substr(0, host.find(':'));
  return Origin{url.substr(0, colon), host};
}

bool is_own_page(std::string_view url) {
  const auto o = origin_of(url);
  return o && o->scheme == kScheme && o->host == kHost;
}

}  // namespace

bool is_allowed_external_url(std::string_view text) {
  const auto cps = code_points(text);
  if (!cps) return false;
  std::u32string_view all(cps->data(), cps->size());
  size_t start = 0;
  while (start < all.size() && is_unicode_space(all[start])) ++start;
  const std::string lowered = ascii_lower(all.substr(start));
  static constexpr std::string_view kPrefixes[] = {"https://", "http://", "mailto:", "tel:", "whatsapp:", "sms:"};
  std::string_view matched;
  for (auto p : kPrefixes) {
    if (starts_with(lowered, p)) {
      matched = p;
      break;
    }
  }
  if (matched.empty()) return false;
  for (char32_t c : all) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  }
  if (matched == "mailto:" && mailto_asks_for_attachment(lowered)) return false;
  return true;
}

platform::NavigationDecision filter_navigation(App&, const platform::NavigationRequest& r) {
  using platform::NavigationDecision;
  using platform::NavigationKind;
  const bool framed = r.kind == NavigationKind::subframe;

  // Frames load and reload all the time; only what the window itself is asked to show is logged.
  static std::atomic<std::uint64_t> seen{0};
  if (!framed && smoke_log_path() && seen.fetch_add(1) <= 11) smoke_log("going to " + r.url);

  // zembro.localhost over http(s) is a real loopback name here, so it is not ours.
  // about:srcdoc is a frame whose document the page itself wrote.
  if (is_own_page(r.url) || r.url == "about:blank" || r.url == "about:srcdoc") return NavigationDecision::allow;

  // Files the interface exports (saveBlob): a link to a blob address of its own, followed in
  // one of its own pages. A frame, a page load or a data address never writes a file.
  if (!framed && r.link && starts_with(r.url, "blob:" + interface_origin() + "/") && is_own_page(r.source_url)) {
    return NavigationDecision::download;
  }

  // Only what the user asked for goes to the system; a frame's or a script's navigation elsewhere is dropped.
  if (!framed && r.user_gesture && is_allowed_external_url(r.url)) platform::open_with_default_handler(r.url);
  return NavigationDecision::deny;
}

}  // namespace tellimoro::app
