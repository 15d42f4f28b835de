// GIO form: the handler registered for the address's scheme in the user's desktop settings.
#include <gio/gio.h>

#include "platform/external_links.h"

namespace tellimoro::platform {

bool open_with_default_handler(const std::string& url) {
  GError* error = nullptr;
  // GIO spawns the handler's Exec line itself, with the address as one argument.
  const gboolean started = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error);
  if (error) g_error_free(error);
  return started;
}

}  // namespace tellimoro::platform
