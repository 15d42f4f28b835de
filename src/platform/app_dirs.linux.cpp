/*
 * Finds both folders from the user's environment and GLib's settings; app_data_dir only builds a
 * path, while downloads_dir also touches the disk.
 */
#include "platform/app_dirs.h"

#include <glib.h>

#include <cstdlib>

namespace tellimoro::platform {

std::optional<std::filesystem::path> app_data_dir(std::string_view identifier) {
  std::filesystem::path base;
  // An empty or relative value counts as unset and falls through to HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return std::nullopt;
  }
  return base / std::filesystem::path(std::string(identifier));
}

std::filesystem::path downloads_dir() {
  const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  std::filesystem::path p = dir ? std::filesystem::path(dir) : std::filesystem::path(g_get_home_dir()) / "Downloads";
  // With an error code a failed creation does not throw, and the path is returned regardless.
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  return p;
}

}  // namespace tellimoro::platform
