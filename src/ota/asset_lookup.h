#pragma once
// Finding one interface file: in the folder of the active bundle, or among the
// files built into the program, with the content type the view is told.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/embedded_assets.h"

namespace tellimoro::ota {

struct Asset {
  std::string bytes;
  std::string mime_type;
};

// The table of built-in files (platform::embedded_assets() in the program), sorted by path.
using BuiltinFiles = std::span<const platform::EmbeddedAsset>;

// The page answered for a path without a file of its own: the neutral application shell, which
// the interface draws the page into. index.html is the English landing page, whose head and text
// must not stand for another page's; a bundle built before the shell existed has only index.html,
// which is answered after it.
inline constexpr std::string_view kShellPage = "app.html";
inline constexpr std::string_view kIndexPage = "index.html";

// `path` is relative and already screened by the scheme handler (or one of the two pages above).
// With an active folder only that folder is searched, and only regular files inside
// it are served, also when links are involved; without one the built-in files are
// tried as the path, the path with ".html", the path's "index.html", then the shell, then
// "index.html". Every failure is nothing.
std::optional<Asset> load_bundle_asset(BuiltinFiles builtin, const std::optional<std::filesystem::path>& active,
                                       std::string_view path);

// The content type of `bytes` requested as `path`: the extension table first, then
// the file's signature, then a fall-back by extension.
std::string content_type(std::string_view path, std::string_view bytes);

}  // namespace tellimoro::ota
