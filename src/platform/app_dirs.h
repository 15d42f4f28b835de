#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace tellimoro::platform {

// The user's per-application data folder: $XDG_DATA_HOME/<identifier>, or
// ~/.local/share/<identifier>. Nothing when neither variable gives an absolute path.
std::optional<std::filesystem::path> app_data_dir(std::string_view identifier);

// The user's downloads folder (XDG), created when missing.
std::filesystem::path downloads_dir();

}  // namespace tellimoro::platform
