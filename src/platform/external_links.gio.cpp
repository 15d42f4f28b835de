// GIO form: the handler registered for the address's scheme in the user's desktop settings.
#include <gio/gio.h>

#include <cctype>

#include "platform/external_links.h"

namespace tellimoro::platform {

namespace {

// The scheme, lower-cased, after any leading blanks; the address itself is handed on unchanged.
std::string scheme_of(const std::string& url) {
  size_t i = 0;
  while (i < url.size() && (static_cast<unsigned char>(url[i]) <= ' ' || static_cast<unsigned char>(url[i]) >= 0x80)) {
    ++i;
  }
  std::string scheme;
  for (; i < url.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (c == ':') return scheme;
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    scheme.push_back(static_cast<char>(std::tolower(c)));
  }
  return {};
}

}  // namespace

bool open_with_default_handler(const std::string& url) {
  const std::string scheme = scheme_of(url);
  if (scheme.empty()) return false;
  GAppInfo* handler = g_app_info_get_default_for_uri_scheme(scheme.c_str());
  if (!handler) return false;
  // GIO spawns the handler's Exec line itself, with the address as one argument: no shell.
  GList* uris = g_list_append(nullptr, const_cast<char*>(url.c_str()));
  GError* error = nullptr;
  const gboolean started = g_app_info_launch_uris(handler, uris, nullptr, &error);
  g_list_free(uris);
  if (error) g_error_free(error);
  g_object_unref(handler);
  return started;
}

}  // namespace tellimoro::platform
