#pragma once
// The interface files built into the program: a sorted table, each file brotli-compressed.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tellimoro::platform {

struct EmbeddedAsset {
  std::string_view path;  // relative, '/'-separated, e.g. "assets/index-x.js"
  const unsigned char* data;
  std::size_t compressed_size;
  std::size_t size;
};

// The generated table, sorted by path.
std::span<const EmbeddedAsset> embedded_assets();

// The entry for an exact relative path, or nullptr.
const EmbeddedAsset* find_embedded_asset(std::string_view path);

// The file's original bytes, or nothing when the compressed data is damaged.
std::optional<std::string> decompress_asset(const EmbeddedAsset& asset);

// The same, decoded once: an entry of the program's own table (embedded_assets()) is kept
// decoded from its first use on and every later call shares those bytes. Entries of other
// tables are decoded afresh. Safe from any thread.
std::shared_ptr<const std::string> decoded_asset(const EmbeddedAsset& asset);

}  // namespace tellimoro::platform
